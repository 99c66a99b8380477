#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "ToolMenuContext.h"

DECLARE_DELEGATE_OneParam(FToolMenuExecuteAction, const FToolMenuContext&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FToolMenuCanExecuteAction, const FToolMenuContext&);

/** An action that is told the context of the menu it runs from. */
struct FToolUIAction
{
	FToolUIAction() = default;
	FToolUIAction(const FToolMenuExecuteAction& InExecuteAction) : ExecuteAction(InExecuteAction) {}

	FToolMenuExecuteAction ExecuteAction;
	FToolMenuCanExecuteAction CanExecuteAction;
};

/** The action of a menu entry: one that takes the menu's context, or a plain UI action. */
struct FToolUIActionChoice
{
	FToolUIActionChoice() = default;
	FToolUIActionChoice(const FToolUIAction& InAction) : ToolAction(MakeShared<FToolUIAction>(InAction)) {}
	FToolUIActionChoice(const FUIAction& InAction) : Action(MakeShared<FUIAction>(InAction)) {}
	FToolUIActionChoice(const FExecuteAction& InExecuteAction) : Action(MakeShared<FUIAction>(InExecuteAction)) {}

	const FToolUIAction* GetToolUIAction() const { return ToolAction.Get(); }
	const FUIAction* GetUIAction() const { return Action.Get(); }

private:
	TSharedPtr<FToolUIAction> ToolAction;
	TSharedPtr<FUIAction> Action;
};
