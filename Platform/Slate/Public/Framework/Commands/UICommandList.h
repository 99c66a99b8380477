#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"

/** The actions that commands run in one place of the editor (an asset editor, a panel). */
class FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	/** Maps the command to an action; a command may be mapped once per list. */
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction,
		EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);
	SLATE_API void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);
	SLATE_API bool IsActionMapped(const TSharedPtr<const FUICommandInfo> CommandInfo) const;
	SLATE_API const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;

	/** Runs the command's action when it is mapped and may run; returns whether it ran. */
	SLATE_API bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const { return ExecuteAction(InUICommandInfo); }
	SLATE_API bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

private:
	TMap<TSharedPtr<const FUICommandInfo>, FUIAction> UICommandBindingMap;
};
