/*
 * Variant of the axis key getter that calls AActor::GetInputVectorAxisValue, so the node yields a
 * vector instead of a single number, while the key property and the key pin handling come from the
 * base class.
 */
#include "K2Node_GetInputVectorAxisValue.h"
#include "GameFramework/Actor.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_GetInputVectorAxisValue, UK2Node_GetInputAxisKeyValue, {})

void UK2Node_GetInputVectorAxisValue::Initialize(const FKey AxisKey)
{
	InputAxisKey = AxisKey;
	SetFromFunction(AActor::StaticClass()->FindFunctionByName(TEXT("GetInputVectorAxisValue")));
}

FText UK2Node_GetInputVectorAxisValue::GetTooltipText() const
{
	return FText::FromString(FString::Printf(TEXT("Returns the current value of input axis key %s.  If input is disabled for the actor the value will be (0, 0, 0)."),
		*InputAxisKey.GetDisplayName().ToString()));
}
