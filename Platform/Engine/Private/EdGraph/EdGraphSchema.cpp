#include "EdGraph/EdGraphSchema.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphSchema, UObject, {})

const FPinConnectResponse UEdGraphSchema::CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const
{
	return FPinConnectResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Not implemented by this schema"));
}

bool UEdGraphSchema::TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const
{
	const FPinConnectResponse Response = CanCreateConnection(A, B);
	switch (Response.Response)
	{
	case CONNECT_RESPONSE_MAKE:
		break;
	case CONNECT_RESPONSE_BREAK_OTHERS_A:
		A->BreakAllPinLinks(true);
		break;
	case CONNECT_RESPONSE_BREAK_OTHERS_B:
		B->BreakAllPinLinks(true);
		break;
	case CONNECT_RESPONSE_BREAK_OTHERS_AB:
		A->BreakAllPinLinks(true);
		B->BreakAllPinLinks(true);
		break;
	default:
		return false;
	}
	A->MakeLinkTo(B);
	return true;
}

void UEdGraphSchema::BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const
{
	TargetPin.BreakAllPinLinks(bSendsNodeNotifcation);
}

void UEdGraphSchema::BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const
{
	SourcePin->BreakLinkTo(TargetPin);
}

void UEdGraphSchema::BreakNodeLinks(UEdGraphNode& TargetNode) const
{
	TargetNode.BreakAllNodeLinks();
}
