#pragma once

#include "Fonts/SlateFontInfo.h"
#include "Framework/SlateDelegates.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A text entry of several lines. Headless: keeps its text, hint and wrapping; SimulateTyping and SimulateCommit
 * stand for the user typing text and ending the entry, and fire OnTextChanged and OnTextCommitted as the user would.
 */
class SMultiLineEditableTextBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SMultiLineEditableTextBox) : _AutoWrapText(false), _IsReadOnly(false) {}
		SLATE_ATTRIBUTE(FText, Text)
		/** Shown greyed while the box is empty. */
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		/** Wraps lines at the width the widget is given. */
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	FText GetText() const { return EditedText; }
	/** Replaces the text without firing events. */
	void SetText(const TAttribute<FText>& InNewText) { EditedText = InNewText.Get(FText()); }
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	/** Headless: the hint shown while the box is empty. */
	FText GetHintText() const { return HintText.Get(FText()); }
	/** Headless: whether lines wrap. */
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }

	/** Headless: the user typed NewText into the box (OnTextChanged fires). */
	ORLIX_STANDIN_API void SimulateTyping(const FText& NewText);
	/** Headless: the user ended the entry in this way (OnTextCommitted fires with the current text). */
	ORLIX_STANDIN_API void SimulateCommit(ETextCommit::Type CommitType);

private:
	FText EditedText;
	TAttribute<FText> HintText;
	TAttribute<FSlateFontInfo> Font;
	TAttribute<bool> AutoWrapText;
	TAttribute<bool> bIsReadOnly;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
};
