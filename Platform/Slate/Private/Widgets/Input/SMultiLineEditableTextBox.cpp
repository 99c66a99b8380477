/*
 * The multi-line text box: typing replaces the whole stored text, and a commit reports whatever is
 * stored at that time.
 */
#include "Widgets/Input/SMultiLineEditableTextBox.h"

void SMultiLineEditableTextBox::Construct(const FArguments& InArgs)
{
	// An unset text attribute falls back to an empty text.
	EditedText = InArgs._Text.Get(FText());
	HintText = InArgs._HintText;
	Font = InArgs._Font;
	AutoWrapText = InArgs._AutoWrapText;
	bIsReadOnly = InArgs._IsReadOnly;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
}

void SMultiLineEditableTextBox::SimulateTyping(const FText& NewText)
{
	// Evaluated on every call, so a bound read-only state can change while the box exists.
	if (bIsReadOnly.Get())
	{
		return;
	}
	EditedText = NewText;
	OnTextChanged.ExecuteIfBound(EditedText);
}

void SMultiLineEditableTextBox::SimulateCommit(ETextCommit::Type CommitType)
{
	OnTextCommitted.ExecuteIfBound(EditedText, CommitType);
}
