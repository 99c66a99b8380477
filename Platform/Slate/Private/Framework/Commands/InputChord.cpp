/*
 * Builds a chord's display text with the modifiers in the fixed order Ctrl, Cmd, Alt, Shift,
 * followed by the key's name.
 */
#include "Framework/Commands/InputChord.h"

FText FInputChord::GetInputText(const bool bLongDisplayName) const
{
	FString Text;
	if (bCtrl)
	{
		Text += TEXT("Ctrl+");
	}
	if (bCmd)
	{
		Text += TEXT("Cmd+");
	}
	if (bAlt)
	{
		Text += TEXT("Alt+");
	}
	if (bShift)
	{
		Text += TEXT("Shift+");
	}
	Text += Key.GetDisplayName(bLongDisplayName).ToString();
	return FText::FromString(Text);
}
