/*
 * Puts a test's predicate ahead of the K2 connection check.
 */
#include "RefusingGraphSchema.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UTestRefusingGraphSchema, UEdGraphSchema_K2, {})

TFunction<bool(const UEdGraphPin* A, const UEdGraphPin* B)> UTestRefusingGraphSchema::RefusePair;

const FPinConnectionResponse UTestRefusingGraphSchema::CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const
{
	// With no predicate set, or one that returns false, the K2 rules decide.
	if (RefusePair && RefusePair(PinA, PinB))
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Refused by the test"));
	}
	return UEdGraphSchema_K2::CanCreateConnection(PinA, PinB);
}
