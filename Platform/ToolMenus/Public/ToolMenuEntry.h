#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuOwner.h"

/** The kind of a menu block. */
enum class EMultiBlockType { None = 0, ButtonRow, EditableText, Heading, MenuEntry, Separator, ToolBarButton, ToolBarComboButton, ToolBarSeparator, Widget };

/** One entry of a menu or toolbar: a name, its texts and icon, and the action it runs. */
struct FToolMenuEntry
{
	FToolMenuEntry() = default;

	TOOLMENUS_API static FToolMenuEntry InitToolBarButton(const FName InName, const FToolUIActionChoice& InAction, const TAttribute<FText>& InLabel = TAttribute<FText>(),
		const TAttribute<FText>& InToolTip = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(),
		const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button, FName InTutorialHighlightName = NAME_None);

	/** Runs the entry's action as a click in a menu of that context would; false when it has none or may not run. */
	TOOLMENUS_API bool TryExecuteToolUIAction(const FToolMenuContext& InContext) const;

	FName Name;
	FToolMenuOwner Owner;
	EMultiBlockType Type = EMultiBlockType::None;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	TAttribute<FText> Label;
	TAttribute<FText> ToolTip;
	TAttribute<FSlateIcon> Icon;

private:
	FToolUIActionChoice Action;
};
