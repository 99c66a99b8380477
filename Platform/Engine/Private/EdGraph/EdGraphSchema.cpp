/*
 * Carries out pin edits for a graph: making links, breaking them and storing default values.
 * TryCreateConnection asks CanCreateConnection for a verdict and acts on it, so the rules for
 * which pins may join live in that verdict. Where nodes are told here, the pins have already
 * changed, so a handler reads the new state.
 */
#include "EdGraph/EdGraphSchema.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphSchema, UObject, {})

bool UEdGraphSchema::TryCreateConnection(UEdGraphPin* PinA, UEdGraphPin* PinB) const
{
	// A lambda, so that each of its returns comes back to the one place below that tells the
	// nodes.
	const auto Connect = [this, PinA, PinB]()
	{
		const FPinConnectionResponse Response = CanCreateConnection(PinA, PinB);
		if (Response.Response == CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE)
		{
			return CreateAutomaticConversionNodeAndConnections(PinA, PinB);
		}
		const bool bBreakA = Response.Response == CONNECT_RESPONSE_BREAK_OTHERS_A || Response.Response == CONNECT_RESPONSE_BREAK_OTHERS_AB;
		const bool bBreakB = Response.Response == CONNECT_RESPONSE_BREAK_OTHERS_B || Response.Response == CONNECT_RESPONSE_BREAK_OTHERS_AB;
		// Refused before Modify, so a rejected pair is left untouched.
		if (Response.Response != CONNECT_RESPONSE_MAKE && !bBreakA && !bBreakB)
		{
			return false;
		}
		// Undo can only bring the old links back if the pins are recorded before they change.
		PinA->Modify();
		PinB->Modify();
		// Old links go first: after MakeLinkTo, breaking them all would remove the new one too.
		if (bBreakA)
		{
			PinA->BreakAllPinLinks(true);
		}
		if (bBreakB)
		{
			PinB->BreakAllPinLinks(true);
		}
		PinA->MakeLinkTo(PinB);
		return true;
	};
	const bool bModified = Connect();
	if (bModified)
	{
		// Linking does not tell the nodes; the schema does, once the links are final.
		PinA->GetOwningNode()->PinConnectionListChanged(PinA);
		PinB->GetOwningNode()->PinConnectionListChanged(PinB);
	}
	return bModified;
}

bool UEdGraphSchema::ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext, bool bIgnoreArray) const
{
	return true;
}

void UEdGraphSchema::BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const
{
	TargetPin.BreakAllPinLinks(bSendsNodeNotifcation);
}

void UEdGraphSchema::BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const
{
	SourcePin->BreakLinkTo(TargetPin);
	UEdGraphNode* TargetNode = TargetPin->GetOwningNode();
	UEdGraphNode* SourceNode = SourcePin->GetOwningNode();
	// Both pins are reported before either node gets its node-wide call.
	TargetNode->PinConnectionListChanged(TargetPin);
	SourceNode->PinConnectionListChanged(SourcePin);
	TargetNode->NodeConnectionListChanged();
	SourceNode->NodeConnectionListChanged();
}

void UEdGraphSchema::BreakNodeLinks(UEdGraphNode& TargetNode) const
{
	TargetNode.BreakAllNodeLinks();
}

FString UEdGraphSchema::IsPinDefaultValid(const UEdGraphPin* Pin, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject, const FText& InNewDefaultText) const
{
	return FString();
}

void UEdGraphSchema::TrySetDefaultValue(UEdGraphPin& Pin, const FString& NewDefaultValue, bool bMarkAsModified) const
{
	// Stored before the call, since the handler is given only the pin to read the value from.
	Pin.DefaultValue = NewDefaultValue;
	Pin.GetOwningNode()->PinDefaultValueChanged(&Pin);
}

void UEdGraphSchema::TrySetDefaultObject(UEdGraphPin& Pin, UObject* NewDefaultObject, bool bMarkAsModified) const
{
	Pin.DefaultObject = NewDefaultObject;
	Pin.GetOwningNode()->PinDefaultValueChanged(&Pin);
}

void UEdGraphSchema::TrySetDefaultText(UEdGraphPin& InPin, const FText& InNewDefaultText, bool bMarkAsModified) const
{
	InPin.DefaultTextValue = InNewDefaultText;
	InPin.GetOwningNode()->PinDefaultValueChanged(&InPin);
}
