/*
 * Supplies the two ends of a function graph: an entry node whose exec output starts the flow and a
 * result node whose exec input ends it. Both create their exec pin first and the user-defined pins
 * after it, and both inherit the function reference registered on their common base. The entry
 * builds its title from that reference, while the result node also restricts which graphs accept
 * it.
 */
#include "K2Node_FunctionTerminator.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_FunctionTerminator, UK2Node_EditablePinBase, {
	AddNativeProperty(Class, TEXT("FunctionReference"), &UK2Node_FunctionTerminator::FunctionReference);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_FunctionEntry, UK2Node_FunctionTerminator, {
	AddNativeProperty(Class, TEXT("ExtraFlags"), &UK2Node_FunctionEntry::ExtraFlags);
	AddNativeProperty(Class, TEXT("bEnforceConstCorrectness"), &UK2Node_FunctionEntry::bEnforceConstCorrectness);
	AddNativeProperty(Class, TEXT("MetaData"), &UK2Node_FunctionEntry::MetaData);
	AddNativeProperty(Class, TEXT("LocalVariables"), &UK2Node_FunctionEntry::LocalVariables);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_FunctionResult, UK2Node_FunctionTerminator, {})

void UK2Node_FunctionEntry::AllocateDefaultPins()
{
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	CreateUserDefinedPins();
}

FText UK2Node_FunctionEntry::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(NameToDisplayString(FunctionReference.GetMemberName().ToString(), false));
}

void UK2Node_FunctionResult::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreateUserDefinedPins();
}

FText UK2Node_FunctionResult::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Return Node"));
}

bool UK2Node_FunctionResult::IsCompatibleWithGraph(const UEdGraph* TargetGraph) const
{
	// The Blueprint is looked up through the graph's outers, so a null graph or one outside any
	// Blueprint is refused below.
	const UBlueprint* Blueprint = TargetGraph ? TargetGraph->GetTypedOuter<UBlueprint>() : nullptr;
	if (!Super::IsCompatibleWithGraph(TargetGraph) || !Blueprint)
	{
		return false;
	}
	// The graph itself must be listed; one nested inside a listed graph does not qualify through
	// its parent.
	return Blueprint->FunctionGraphs.Contains(TargetGraph)
		|| Blueprint->ImplementedInterfaces.ContainsByPredicate([TargetGraph](const FBPInterfaceDescription& Interface) { return Interface.Graphs.Contains(TargetGraph); });
}
