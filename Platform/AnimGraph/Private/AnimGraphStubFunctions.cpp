// The functions an Animation Blueprint's anim graph and layers compile to, as the animation compiler makes them from
// stub graphs: the graph's input poses in, its pose out. Linked instance and layer nodes make their pins from them.

#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_Root.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/GraphFunctionStubs.h"
#include "Templates/Casts.h"

namespace
{
	/**
	 * The graph whose nodes give InGraph's function its signature: the same-named graph of an implemented layer
	 * interface, which InGraph may not have been conformed to yet, else InGraph.
	 */
	const UEdGraph* GetGraphToUseForSignature(const UBlueprint& Blueprint, const UEdGraph* InGraph)
	{
		for (const FBPInterfaceDescription& InterfaceDesc : Blueprint.ImplementedInterfaces)
		{
			const UClass* InterfaceClass = InterfaceDesc.Interface.Get();
			if (const UAnimBlueprint* InterfaceAnimBlueprint = InterfaceClass ? Cast<UAnimBlueprint>(InterfaceClass->ClassGeneratedBy) : nullptr)
			{
				TArray<UEdGraph*> AllGraphs;
				InterfaceAnimBlueprint->GetAllGraphs(AllGraphs);
				if (UEdGraph** FoundSourceGraph = AllGraphs.FindByPredicate([InGraph](const UEdGraph* InGraphToCheck) { return InGraphToCheck && InGraphToCheck->GetFName() == InGraph->GetFName(); }))
				{
					return *FoundSourceGraph;
				}
			}
		}
		return InGraph;
	}

	/**
	 * The function of an anim graph or layer: each input pose's pose, then its parameter pins, in; the pose, named
	 * after the graph, out. A graph without a root makes none (the compiler reports it).
	 */
	void AddStubForGraph(const UBlueprint& Blueprint, const UEdGraph* InGraph, TArray<FGraphFunctionStub>& OutStubs)
	{
		// A graph that failed to load is left out, as the Blueprint's other lists of graphs leave it.
		if (!InGraph || !InGraph->Schema || !InGraph->Schema->IsChildOf(UAnimationGraphSchema::StaticClass()))
		{
			return;
		}
		const UEdGraph* GraphToUseForSignature = GetGraphToUseForSignature(Blueprint, InGraph);
		TArray<UAnimGraphNode_Root*> Roots;
		GraphToUseForSignature->GetNodesOfClass(Roots);
		if (Roots.IsEmpty())
		{
			return;
		}
		TArray<UAnimGraphNode_LinkedInputPose*> LinkedInputPoseNodes;
		GraphToUseForSignature->GetNodesOfClass(LinkedInputPoseNodes);

		FGraphFunctionStub& Stub = OutStubs.AddDefaulted_GetRef();
		Stub.Name = GraphToUseForSignature->GetFName();
		Stub.SourceNode = Roots[0];
		for (const UAnimGraphNode_LinkedInputPose* LinkedInputPoseNode : LinkedInputPoseNodes)
		{
			Stub.Inputs.Add({LinkedInputPoseNode->Node.Name, UAnimationGraphSchema::MakeLocalSpacePosePin()});
			for (const UEdGraphPin* Pin : LinkedInputPoseNode->Pins)
			{
				if (!Pin->bOrphanedPin && Pin->Direction == EGPD_Output && !UAnimationGraphSchema::IsPosePin(Pin->PinType))
				{
					Stub.Inputs.Add({Pin->PinName, Pin->PinType});
				}
			}
		}
		Stub.Outputs.Add({GraphToUseForSignature->GetFName(), UAnimationGraphSchema::MakeLocalSpacePosePin()});
		Stub.MetaData.Add(TEXT("BlueprintInternalUseOnly"), TEXT("true"));
		Stub.MetaData.Add(TEXT("AnimBlueprintFunction"), TEXT("true"));
	}

	void MakeAnimGraphStubFunctions(const UBlueprint& Blueprint, TArray<FGraphFunctionStub>& OutStubs)
	{
		for (const UEdGraph* Graph : Blueprint.FunctionGraphs)
		{
			AddStubForGraph(Blueprint, Graph, OutStubs);
		}
		for (const FBPInterfaceDescription& InterfaceDesc : Blueprint.ImplementedInterfaces)
		{
			for (const UEdGraph* Graph : InterfaceDesc.Graphs)
			{
				AddStubForGraph(Blueprint, Graph, OutStubs);
			}
		}
	}

	const struct FAnimGraphStubFunctionsRegistration
	{
		FAnimGraphStubFunctionsRegistration()
		{
			FGraphFunctionStubs::Register(&UAnimBlueprint::StaticClass, &MakeAnimGraphStubFunctions);
		}
	} GAnimGraphStubFunctionsRegistration;
}
