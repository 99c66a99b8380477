#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialExpression.h"

/** An output of the material beyond its main node's inputs (vertex interpolators, the water and thin translucent outputs). */
class UMaterialExpressionCustomOutput : public UMaterialExpression
{
	DECLARE_CLASS_INTRINSIC(UMaterialExpressionCustomOutput, UMaterialExpression, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UMaterialExpressionCustomOutput() = default;
};
