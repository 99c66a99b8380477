#pragma once

#include "CoreMinimal.h"
#include "ToolMenuContext.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"

/** A menu or toolbar known by name ("LevelEditor.LevelEditorToolBar.PlayToolBar"), with its sections. */
class TOOLMENUS_API UToolMenu : public UObject
{
	DECLARE_CLASS_INTRINSIC(UToolMenu, UObject, CLASS_Native, TEXT("/Script/ToolMenus"))

public:
	UToolMenu() = default;

	FName GetMenuName() const { return MenuName; }
	/** The section of that name, added (owned by the current owner scope) when the menu has none. */
	FToolMenuSection& FindOrAddSection(const FName SectionName);
	FToolMenuSection* FindSection(const FName SectionName);

	FName MenuName;
	FToolMenuContext Context;
	TArray<FToolMenuSection> Sections;
};
