#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/**
 * An expression whose value is engine shader code, named by its ExternalCodeIdentifiers (one per output). The engine's
 * configuration names each class's code; the stand-in's classes set the same names when they are made.
 */
class UMaterialExpressionExternalCodeBase : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionExternalCodeBase, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionExternalCodeBase();

	TArray<FName> ExternalCodeIdentifiers;
};
