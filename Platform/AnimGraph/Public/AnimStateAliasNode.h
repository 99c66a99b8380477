#pragma once

#include "CoreMinimal.h"
#include "AnimStateNodeBase.h"
#include "UObject/WeakObjectPtrTemplates.h"

/** An alias: stands for several states (or all of them when global) as the start of transitions. */
class UAnimStateAliasNode : public UAnimStateNodeBase
{
	DECLARE_CLASS_INTRINSIC(UAnimStateAliasNode, UAnimStateNodeBase, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimStateAliasNode() = default;

	bool bGlobalAlias = false;
	ANIMGRAPH_API const TSet<TWeakObjectPtr<UAnimStateNodeBase>>& GetAliasedStates() const;
	ANIMGRAPH_API TSet<TWeakObjectPtr<UAnimStateNodeBase>>& GetAliasedStates();
	/** The one state the alias stands for, or null when it stands for none, several or all. */
	ANIMGRAPH_API UAnimStateNodeBase* GetAliasedState() const;

	FString GetStateName() const override { return StateAliasName; }
	void OnRenameNode(const FString& NewName) override;
	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	/** A pasted alias takes a name no other node of the machine has. */
	void PostPasteNode() override;

private:
	TSet<TWeakObjectPtr<UAnimStateNodeBase>> AliasedStateNodes;
	FString StateAliasName = TEXT("Alias");
};
