/*
 * Connects commands to the actions that run them. The MapAction overloads that take delegates wrap
 * them in an FUIAction and end in the last overload, which does the storing. Execution looks up
 * the action and leaves the decision whether it may run to FUIAction.
 */
#include "Framework/Commands/UICommandList.h"

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
	EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction)
{
	check(InUICommandInfo.IsValid());
	// Mapping a command twice in one list is a programming error in the editor too.
	check(!UICommandBindingMap.Contains(InUICommandInfo));
	// Keys compare by pointer, so two command objects with the same name count as different
	// commands.
	UICommandBindingMap.Add(InUICommandInfo, InUIAction);
}

void FUICommandList::UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo)
{
	// Does nothing for an unmapped command. A mapped one has to pass through here before it can be
	// mapped to another action.
	UICommandBindingMap.Remove(InUICommandInfo);
}

bool FUICommandList::IsActionMapped(const TSharedPtr<const FUICommandInfo> CommandInfo) const
{
	return UICommandBindingMap.Contains(CommandInfo);
}

const FUIAction* FUICommandList::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const
{
	// Points into the map, so the result must not be kept across a later MapAction or UnmapAction.
	return UICommandBindingMap.Find(Command);
}

bool FUICommandList::ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// False covers an unmapped command, a refused can-execute test and an unbound execute delegate
	// alike.
	return Action && Action->Execute();
}

bool FUICommandList::CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action && Action->CanExecute();
}
