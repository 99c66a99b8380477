#pragma once

#include "CoreMinimal.h"
#include "AnimStateNodeBase.h"
#include "UObject/WeakObjectPtrTemplates.h"

/** An alias: stands for several states (or all of them when global) as the start of transitions. */
class ANIMGRAPH_API UAnimStateAliasNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateAliasNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UAnimStateAliasNode() = default;

	bool bGlobalAlias = false;
	TSet<TWeakObjectPtr<UAnimStateNodeBase>> AliasedStateNodes;

	const TSet<TWeakObjectPtr<UAnimStateNodeBase>>& GetAliasedStates() const { return AliasedStateNodes; }
	TSet<TWeakObjectPtr<UAnimStateNodeBase>>& GetAliasedStates() { return AliasedStateNodes; }
	/** The one state the alias stands for, or null when it stands for none, several or all. */
	UAnimStateNodeBase* GetAliasedState() const;

	FString GetStateName() const override { return StateAliasName; }
	void OnRenameNode(const FString& NewName) override;
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	/** A pasted alias takes a name no other node of the machine has. */
	void PostPasteNode() override;

private:
	FString StateAliasName = TEXT("Alias");
};
