#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

/**
 * The title of a node that controls one bone: "<description> - Bone: <bone>" in lists and menus (the description
 * alone while no bone is set), else "<description>\nBone: <bone>".
 */
inline FText MakeBoneControlNodeTitle(ENodeTitleType::Type TitleType, const FText& Description, FName BoneName)
{
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		return BoneName.IsNone() ? Description : FText::FromString(FString::Printf(TEXT("%s - Bone: %s"), *Description.ToString(), *BoneName.ToString()));
	}
	return FText::FromString(FString::Printf(TEXT("%s\nBone: %s"), *Description.ToString(), *BoneName.ToString()));
}
