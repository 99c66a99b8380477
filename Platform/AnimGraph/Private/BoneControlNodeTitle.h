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

/**
 * The title of a node that takes one bone's transform to another: "<description> - Source Bone: <source> - Target Bone:
 * <target>" in lists and menus (the description alone while neither bone is set), else the same on three lines.
 */
inline FText MakeSourceTargetBoneNodeTitle(ENodeTitleType::Type TitleType, const FText& Description, FName SourceBoneName, FName TargetBoneName)
{
	const bool bListed = TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle;
	if (bListed && SourceBoneName.IsNone() && TargetBoneName.IsNone())
	{
		return Description;
	}
	const FString Source = SourceBoneName.ToString();
	const FString Target = TargetBoneName.ToString();
	return FText::FromString(bListed ? FString::Printf(TEXT("%s - Source Bone: %s - Target Bone: %s"), *Description.ToString(), *Source, *Target)
									 : FString::Printf(TEXT("%s\nSource Bone: %s\nTarget Bone: %s"), *Description.ToString(), *Source, *Target));
}
