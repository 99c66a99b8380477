#pragma once

#include "CoreMinimal.h"
#include "MaterialGraph/MaterialGraphNode.h"

/** The node of a custom (HLSL) expression: its pins are an expression node's; the editor draws its code on it. */
class UMaterialGraphNode_Custom : public UMaterialGraphNode
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Custom, UMaterialGraphNode, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Custom() = default;
};
