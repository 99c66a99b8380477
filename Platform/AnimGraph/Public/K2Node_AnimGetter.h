#pragma once

#include "CoreMinimal.h"
#include "K2Node_CallFunction.h"

class UAnimBlueprint;
class UAnimGraphNode_Base;
class UAnimStateNodeBase;

/** What a menu entry of an Anim Getter sets on the node it places. */
struct FNodeSpawnData
{
	FText CachedTitle;
	TObjectPtr<UAnimGraphNode_Base> SourceNode;
	TObjectPtr<UAnimStateNodeBase> SourceStateNode;
	TObjectPtr<UClass> AnimInstanceClass;
	TObjectPtr<const UAnimBlueprint> SourceBlueprint;
	TObjectPtr<UField> Getter;
	FString GetterContextString;
};

/**
 * A call of an anim instance function marked AnimGetter ("Time Remaining (ratio)", "Current State Time", ...) bound to
 * the node it reads: an asset player (SourceNode), or a state machine and one of its states or transitions
 * (SourceNode and SourceStateNode). The compile fills the hidden index pins from that node.
 */
class UK2Node_AnimGetter : public UK2Node_CallFunction
{
	DECLARE_CLASS_INTRINSIC(UK2Node_AnimGetter, UK2Node_CallFunction, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UK2Node_AnimGetter() = default;

	TObjectPtr<UAnimGraphNode_Base> SourceNode;
	TObjectPtr<UAnimStateNodeBase> SourceStateNode;
	TObjectPtr<UClass> GetterClass;
	TObjectPtr<const UAnimBlueprint> SourceAnimBlueprint;
	FText CachedTitle;
	/** The graphs the getter may be used in (its function's GetterContext, split at '|'); none: any. */
	TArray<FString> Contexts;

	/** Belongs to the Blueprint it is pasted into; in a transition's rule its state is the transition's source state. */
	void PostPasteNode() override;
	/** The call's pins, the node indices the compile fills in hidden. */
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool CanCreateUnderSpecifiedSchema(const UEdGraphSchema* Schema) const override;
	/** For the Animation Blueprint whose entries are listed: each getter once per node of the Blueprint it can read. */
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	/** A getter whose function reads a node needs that node. */
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;

protected:
	/** Sets SourceStateNode to the source state of the transition whose rule holds the node. */
	void RestoreStateMachineState();
	/** Sets SourceNode to the state machine that holds SourceStateNode. */
	void RestoreStateMachineNode();
	static bool GetterRequiresParameter(const UFunction* Getter, FString ParamName);
	void PostSpawnNodeSetup(UEdGraphNode* NewNode, bool bIsTemplateNode, FNodeSpawnData SpawnData);
	void UpdateCachedTitle();
	static void UpdateCachedTitle(FNodeSpawnData& SpawnData);
	/** "<function> (<asset, state, transition or machine>)", or the function's name alone when it reads no node. */
	static FText GenerateTitle(UFunction* Getter, UAnimStateNodeBase* SourceStateNode, UAnimGraphNode_Base* SourceNode);
};
