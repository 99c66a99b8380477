/*
 * Creates commands and searches their active chords. MakeCommandInfo fills in a new command, gives
 * it to the caller and records it with the input binding manager, so both share the same object.
 * Default and active chords are stored separately but start out equal.
 */
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/InputBindingManager.h"

void FUICommandInfo::MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName,
	const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType,
	const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord, FName InBundle)
{
	// ensure reports a missing name but does not stop, so the command is still made and recorded.
	ensure(!InCommandName.IsNone());
	TSharedRef<FUICommandInfo> Command = MakeShared<FUICommandInfo>(InContext->GetContextName());
	Command->CommandName = InCommandName;
	Command->Label = InCommandLabel;
	Command->Description = InCommandDesc;
	Command->Icon = InIcon;
	Command->UserInterfaceType = InUserInterfaceType;
	// The enum values serve as array indices: Primary is 0 and Secondary is 1, which fits the
	// two-element arrays.
	Command->DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)] = InDefaultChord;
	Command->DefaultChords[static_cast<int32>(EMultipleKeyBindingIndex::Secondary)] = InAlternateDefaultChord;
	*Command->ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)] = InDefaultChord;
	*Command->ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Secondary)] = InAlternateDefaultChord;
	OutCommand = Command;
	FInputBindingManager::Get().CreateInputCommand(InContext, Command);
}

TSharedRef<const FInputChord> FUICommandInfo::GetFirstValidChord() const
{
	for (const TSharedRef<FInputChord>& Chord : ActiveChords)
	{
		if (Chord->IsValidChord())
		{
			return Chord;
		}
	}
	// With no valid chord the result is still a real object, so callers test IsValidChord rather
	// than null.
	return ActiveChords[static_cast<int32>(EMultipleKeyBindingIndex::Primary)];
}

bool FUICommandInfo::HasActiveChord(const FInputChord InChord) const
{
	for (const TSharedRef<FInputChord>& Chord : ActiveChords)
	{
		// The validity test keeps an empty InChord from matching an unset slot.
		if (Chord->IsValidChord() && *Chord == InChord)
		{
			return true;
		}
	}
	return false;
}
