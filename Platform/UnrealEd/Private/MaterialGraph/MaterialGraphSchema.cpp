/*
 * Defines the pin categories of material graphs and the rules for wiring pins. CanCreateConnection
 * judges a proposed link and uses ConnectionCausesLoop to keep the graph free of cycles.
 * TryCreateConnection and the two break methods let UEdGraphSchema change the links, then write
 * them back into the material through UpdateMaterialOfPin. The write-back has to follow the base
 * call, because it works from the links as they then stand.
 */
#include "MaterialGraph/MaterialGraphSchema.h"
#include "MaterialGraph/MaterialGraph.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UMaterialGraphSchema, UEdGraphSchema, {})

const FName UMaterialGraphSchema::PC_Mask(TEXT("mask"));
const FName UMaterialGraphSchema::PC_Required(TEXT("required"));
const FName UMaterialGraphSchema::PC_Optional(TEXT("optional"));
const FName UMaterialGraphSchema::PC_MaterialInput(TEXT("materialinput"));
// From here on the names are sub-categories, which say what kind of value a pin takes; the root
// node gives some of them to its inputs.
const FName UMaterialGraphSchema::PSC_Red(TEXT("red"));
const FName UMaterialGraphSchema::PSC_Green(TEXT("green"));
const FName UMaterialGraphSchema::PSC_Blue(TEXT("blue"));
const FName UMaterialGraphSchema::PSC_Alpha(TEXT("alpha"));
const FName UMaterialGraphSchema::PSC_RGBA(TEXT("rgba"));
const FName UMaterialGraphSchema::PSC_RGB(TEXT("rgb"));
const FName UMaterialGraphSchema::PSC_RG(TEXT("rg"));
const FName UMaterialGraphSchema::PSC_Int(TEXT("int"));
const FName UMaterialGraphSchema::PSC_Byte(TEXT("byte"));
const FName UMaterialGraphSchema::PSC_Bool(TEXT("bool"));
const FName UMaterialGraphSchema::PSC_Float(TEXT("float"));
const FName UMaterialGraphSchema::PSC_Vector4(TEXT("vector4"));

namespace
{
	/** Writes the graph's links back into the material of the pin's graph. */
	void UpdateMaterialOfPin(const UEdGraphPin* Pin)
	{
		// A null pin, a pin without a node and a graph of another type all end up as a null Graph,
		// so callers need no checks of their own.
		UMaterialGraph* Graph = Pin && Pin->GetOwningNode() ? Cast<UMaterialGraph>(Pin->GetOwningNode()->GetGraph()) : nullptr;
		if (Graph && Graph->Material)
		{
			Graph->LinkMaterialExpressionsFromGraph();
		}
	}
}

const FPinConnectionResponse UMaterialGraphSchema::CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const
{
	if (!A || !B)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Invalid pins"));
	}
	if (A->GetOwningNode() == B->GetOwningNode())
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Both are on the same node"));
	}
	if (A->Direction == B->Direction)
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Directions are not compatible"));
	}
	// The directions are known to differ here, so exactly one pin is the input, whichever way
	// round the two were passed.
	const UEdGraphPin* InputPin = A->Direction == EGPD_Input ? A : B;
	const UEdGraphPin* OutputPin = A->Direction == EGPD_Input ? B : A;
	if (ConnectionCausesLoop(InputPin, OutputPin))
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Connection would cause loop"));
	}
	// An input reads one output; an output feeds any number of inputs.
	if (!InputPin->LinkedTo.IsEmpty())
	{
		// The response has to say which argument loses its links. It is the input's side, A or B;
		// the output keeps its other links.
		return FPinConnectionResponse(InputPin == A ? CONNECT_RESPONSE_BREAK_OTHERS_A : CONNECT_RESPONSE_BREAK_OTHERS_B, TEXT("Replace existing connections"));
	}
	return FPinConnectionResponse(CONNECT_RESPONSE_MAKE, TEXT(""));
}

bool UMaterialGraphSchema::ConnectionCausesLoop(const UEdGraphPin* InputPin, const UEdGraphPin* OutputPin) const
{
	// Walk upstream from the output's node: reaching the input's node means it would read its own result.
	const UEdGraphNode* Target = InputPin->GetOwningNode();
	// With X feeding Y and Y feeding Z, linking Z's output to X's input starts at Z, goes through
	// Y to X and reports a loop.
	TArray<const UEdGraphNode*> Pending{OutputPin->GetOwningNode()};
	TSet<const UEdGraphNode*> Visited;
	while (!Pending.IsEmpty())
	{
		const UEdGraphNode* Node = Pending.Pop();
		if (Node == Target)
		{
			return true;
		}
		// A node reachable by several paths is expanded once. This saves repeated work where
		// branches rejoin, and it lets the walk end even if the graph already holds a cycle.
		if (Visited.Contains(Node))
		{
			continue;
		}
		Visited.Add(Node);
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			if (Pin->Direction == EGPD_Input)
			{
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					Pending.Add(Linked->GetOwningNode());
				}
			}
		}
	}
	return false;
}

bool UMaterialGraphSchema::TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const
{
	const bool bModified = UEdGraphSchema::TryCreateConnection(A, B);
	if (bModified)
	{
		// One write-back through A's graph is enough for the link, and a refused connection causes
		// none.
		UpdateMaterialOfPin(A);
	}
	return bModified;
}

void UMaterialGraphSchema::BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const
{
	UEdGraphSchema::BreakPinLinks(TargetPin, bSendsNodeNotifcation);
	// With the notification off, the material keeps its previous links until a later write-back,
	// so a caller that passes false has to see to that itself.
	if (bSendsNodeNotifcation)
	{
		UpdateMaterialOfPin(&TargetPin);
	}
}

void UMaterialGraphSchema::BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const
{
	UEdGraphSchema::BreakSinglePinLink(SourcePin, TargetPin);
	UpdateMaterialOfPin(SourcePin);
}
