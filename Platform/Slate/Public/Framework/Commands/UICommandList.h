#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"

/** The actions that commands run in one place of the editor (an asset editor, a panel). */
class SLATE_API FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	/** Maps the command to an action; a command may be mapped once per list. */
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);
	void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);
	bool IsActionMapped(const TSharedPtr<const FUICommandInfo> CommandInfo) const;
	const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;

	/** Runs the command's action when it is mapped and may run; returns whether it ran. */
	bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const { return ExecuteAction(InUICommandInfo); }
	bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

private:
	TMap<TSharedPtr<const FUICommandInfo>, FUIAction> UICommandBindingMap;
};
