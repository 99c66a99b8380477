#pragma once

#include "CoreMinimal.h"
#include "EdGraphSchema_K2.h"
#include "Templates/Function.h"

// A K2 schema for tests that refuses the pin pairs a test chooses, to reach the paths where a link is refused.
// Set RefusePair for the test (pins in the order they are asked for) and reset it afterwards.
class UTestRefusingGraphSchema : public UEdGraphSchema_K2
{
	DECLARE_CLASS_INTRINSIC(UTestRefusingGraphSchema, UEdGraphSchema_K2, CLASS_Native, TEXT("/Script/OrlixTests"))

public:
	UTestRefusingGraphSchema() = default;

	static TFunction<bool(const UEdGraphPin* A, const UEdGraphPin* B)> RefusePair;

	const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* PinA, const UEdGraphPin* PinB) const override;
};
