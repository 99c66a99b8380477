/*
 * A single-line text box that keeps its own copy of the text and reports typing and commits
 * through delegates.
 */
#include "Widgets/Input/SEditableTextBox.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	// Read once: later changes to a bound text do not reach the box.
	EditedText = InArgs._Text.Get(FText());
	HintText = InArgs._HintText;
	Font = InArgs._Font;
	bIsPassword = InArgs._IsPassword;
	bIsReadOnly = InArgs._IsReadOnly;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
}

void SEditableTextBox::SimulateTyping(const FText& NewText)
{
	if (bIsReadOnly.Get())
	{
		return;
	}
	// Stored before the delegate runs, so a handler that reads the box sees the new text.
	EditedText = NewText;
	OnTextChanged.ExecuteIfBound(EditedText);
}

void SEditableTextBox::SimulateCommit(ETextCommit::Type CommitType)
{
	OnTextCommitted.ExecuteIfBound(EditedText, CommitType);
}
