/*
 * Turns the raw strings that UI_COMMAND passes into an icon and texts, then hands them to
 * FUICommandInfo::MakeCommandInfo, which builds and registers the command.
 */
#include "Framework/Commands/Commands.h"

void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace,
	const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName,
	const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord,
	const FInputChord& InAlternateDefaultChord)
{
	// DotCommandName brings its own dot: context "Editor" with ".Save" gives "Editor.Save".
	const FName IconName(*(This->GetContextName().ToString() + FString(DotCommandName)));
	// AsShared needs the set to be held by a shared pointer already, so a set's constructor is too
	// early for this call.
	FUICommandInfo::MakeCommandInfo(This->AsShared(), OutCommand, InCommandName, FText::FromString(FString(FriendlyName)),
		FText::FromString(FString(InDescription)), FSlateIcon(This->GetStyleSetName(), IconName), CommandType, InDefaultChord, InAlternateDefaultChord);
}
