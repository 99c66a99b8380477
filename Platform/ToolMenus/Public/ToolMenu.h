#pragma once

#include "CoreMinimal.h"
#include "ToolMenuContext.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"

/** A menu or toolbar known by name ("LevelEditor.LevelEditorToolBar.PlayToolBar"), with its sections. */
class UToolMenu : public UObject
{
	DECLARE_CLASS_INTRINSIC(UToolMenu, UObject, CLASS_Native, TEXT("/Script/ToolMenus"), TOOLMENUS_API)

public:
	TOOLMENUS_API UToolMenu() = default;

	FName GetMenuName() const { return MenuName; }
	/** The section of that name, added (owned by the current owner scope) when the menu has none. */
	TOOLMENUS_API FToolMenuSection& FindOrAddSection(const FName SectionName);
	TOOLMENUS_API FToolMenuSection* FindSection(const FName SectionName);

	FName MenuName;
	FToolMenuContext Context;
	TArray<FToolMenuSection> Sections;
};
