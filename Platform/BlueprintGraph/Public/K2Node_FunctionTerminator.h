#pragma once

#include "CoreMinimal.h"
#include "Engine/MemberReference.h"
#include "K2Node_EditablePinBase.h"

/** Base of a function graph's entry and result nodes; FunctionReference names the function. */
class UK2Node_FunctionTerminator : public UK2Node_EditablePinBase
{
	DECLARE_CLASS_INTRINSIC(UK2Node_FunctionTerminator, UK2Node_EditablePinBase, CLASS_Abstract | CLASS_Native, TEXT("/Script/BlueprintGraph"), BLUEPRINTGRAPH_API)

public:
	UK2Node_FunctionTerminator() = default;

	FMemberReference FunctionReference;
};
