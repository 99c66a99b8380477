#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

/** Base of the curve assets: one or more rich curves over time. */
class UCurveBase : public UObject
{
	DECLARE_CLASS_INTRINSIC(UCurveBase, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UCurveBase() = default;
};
