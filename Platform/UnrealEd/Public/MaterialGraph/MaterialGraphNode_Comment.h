#pragma once

#include "CoreMinimal.h"
#include "EdGraphNode_Comment.h"

class UMaterialExpression;

/** A comment box of a material graph; MaterialExpressionComment is the material's comment it shows. */
class UMaterialGraphNode_Comment : public UEdGraphNode_Comment
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Comment, UEdGraphNode_Comment, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Comment() = default;

	TObjectPtr<UMaterialExpression> MaterialExpressionComment;
};
