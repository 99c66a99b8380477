/*
 * Finds a node's owning Blueprint by walking its outer objects and its execution pins by name and
 * direction, looked up afresh each call.
 */
#include "K2Node.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node, UEdGraphNode, {})

UBlueprint* UK2Node::GetBlueprint() const
{
	return GetTypedOuter<UBlueprint>();
}

UEdGraphPin* UK2Node::GetExecPin() const
{
	return FindPin(UEdGraphSchema_K2::PN_Execute, EGPD_Input);
}

UEdGraphPin* UK2Node::GetThenPin() const
{
	return FindPin(UEdGraphSchema_K2::PN_Then, EGPD_Output);
}
