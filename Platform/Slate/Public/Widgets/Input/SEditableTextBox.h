#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A one-line text entry. Headless: keeps its text, hint and password flag; SimulateTyping and SimulateCommit stand
 * for the user typing text and ending the entry, and fire OnTextChanged and OnTextCommitted as the user would.
 */
class SEditableTextBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableTextBox) : _IsPassword(false), _IsReadOnly(false) {}
		SLATE_ATTRIBUTE(FText, Text)
		/** Shown greyed while the box is empty. */
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		/** Masks the typed characters. */
		SLATE_ATTRIBUTE(bool, IsPassword)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	FText GetText() const { return EditedText; }
	/** Replaces the text without firing events. */
	SLATE_API void SetText(const TAttribute<FText>& InNewText) { EditedText = InNewText.Get(FText()); }
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	void SetIsPassword(TAttribute<bool> InIsPassword) { bIsPassword = InIsPassword; }
	/** Headless: the hint shown while the box is empty. */
	FText GetHintText() const { return HintText.Get(FText()); }
	/** Headless: whether typed characters are masked. */
	bool IsPassword() const { return bIsPassword.Get(); }

	/** Headless: the user typed NewText into the box (OnTextChanged fires). */
	ORLIX_STANDIN_API void SimulateTyping(const FText& NewText);
	/** Headless: the user ended the entry in this way (OnTextCommitted fires with the current text). */
	ORLIX_STANDIN_API void SimulateCommit(ETextCommit::Type CommitType);

private:
	FText EditedText;
	TAttribute<FText> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<bool> bIsPassword;
	TAttribute<bool> bIsReadOnly;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
};
