// The functions an Animation Blueprint's anim graph and layers compile to, as the animation compiler makes them from
// stub graphs: the graph's input poses in, its pose out. Linked instance and layer nodes make their pins from them.

#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_Root.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationGraphSchema.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphSchema_K2.h"
#include "Kismet2/CompilerResultsLog.h"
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
	 * after the graph, out; the layer group of its output as its category. A compile's MessageLog gets the errors of a
	 * graph without an output (which makes no function), with more than one, or with two input poses of one name.
	 */
	void AddStubForGraph(const UBlueprint& Blueprint, const UEdGraph* InGraph, TArray<FGraphFunctionStub>& OutStubs, FCompilerResultsLog* MessageLog)
	{
		// A graph that failed to load is left out, as the Blueprint's other lists of graphs leave it.
		if (!InGraph || !InGraph->Schema || !InGraph->Schema->IsChildOf(UAnimationGraphSchema::StaticClass()))
		{
			return;
		}
		const UEdGraph* GraphToUseForSignature = GetGraphToUseForSignature(Blueprint, InGraph);
		TArray<UAnimGraphNode_Root*> Roots;
		GraphToUseForSignature->GetNodesOfClass(Roots);
		TArray<UAnimGraphNode_LinkedInputPose*> LinkedInputPoseNodes;
		GraphToUseForSignature->GetNodesOfClass(LinkedInputPoseNodes);
		// The engine finds the nodes in the graph it takes the signature from, and names the graph it compiles.
		if (Roots.IsEmpty())
		{
			if (MessageLog)
			{
				MessageLog->Error(TEXT("Could not find a root node for the graph @@"), InGraph);
			}
			return;
		}
		const UAnimGraphNode_Root* RootNode = Roots[0];
		if (MessageLog)
		{
			for (int32 RootIndex = 1; RootIndex < Roots.Num(); ++RootIndex)
			{
				MessageLog->Error(TEXT("Expected only one root node in graph @@, but found both @@ and @@"), InGraph, RootNode, Roots[RootIndex]);
			}
			// Every ordered pair is compared, so each node of a shared name is reported once for each other node of it.
			for (const UAnimGraphNode_LinkedInputPose* LinkedInputPoseNode0 : LinkedInputPoseNodes)
			{
				for (const UAnimGraphNode_LinkedInputPose* LinkedInputPoseNode1 : LinkedInputPoseNodes)
				{
					if (LinkedInputPoseNode0 != LinkedInputPoseNode1 && LinkedInputPoseNode0->Node.Name == LinkedInputPoseNode1->Node.Name)
					{
						MessageLog->Error(TEXT("Found duplicate input node @@ in graph @@"), LinkedInputPoseNode1, InGraph);
					}
				}
			}
		}

		FGraphFunctionStub& Stub = OutStubs.AddDefaulted_GetRef();
		Stub.Name = GraphToUseForSignature->GetFName();
		Stub.SourceNode = RootNode;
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
		// No group, and the anim graph's default one, give no category; a layer's default group is a category as any
		// other. The category is set as the function is made, before the compiler marks it an anim function.
		const FName Group = RootNode->Node.GetGroup();
		const bool bIsDefaultAnimGraph = GraphToUseForSignature->GetFName() == UEdGraphSchema_K2::GN_AnimGraph;
		if (Group != NAME_None && !(bIsDefaultAnimGraph && Group == FAnimNode_Root::DefaultSharedGroup))
		{
			Stub.MetaData.Add(TEXT("Category"), Group.ToString());
		}
		Stub.MetaData.Add(TEXT("BlueprintInternalUseOnly"), TEXT("true"));
		Stub.MetaData.Add(TEXT("AnimBlueprintFunction"), TEXT("true"));
	}

	void MakeAnimGraphStubFunctions(const UBlueprint& Blueprint, TArray<FGraphFunctionStub>& OutStubs, FCompilerResultsLog* MessageLog)
	{
		for (const UEdGraph* Graph : Blueprint.FunctionGraphs)
		{
			AddStubForGraph(Blueprint, Graph, OutStubs, MessageLog);
		}
		for (const FBPInterfaceDescription& InterfaceDesc : Blueprint.ImplementedInterfaces)
		{
			for (const UEdGraph* Graph : InterfaceDesc.Graphs)
			{
				AddStubForGraph(Blueprint, Graph, OutStubs, MessageLog);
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
