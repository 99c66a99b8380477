#pragma once

#include "CoreMinimal.h"
#include "K2Node.h"

/**
 * Async Load Asset: starts loading the soft reference on "Asset" and goes on through "then"; once the asset is
 * in memory, "Completed" runs with it on "Object". Latent, so event graphs only.
 */
class BLUEPRINTGRAPH_API UK2Node_LoadAsset : public UK2Node
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAsset, UK2Node, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_LoadAsset() = default;

	bool IsCompatibleWithGraph(const UEdGraph* TargetGraph) const override;
	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	FText GetMenuCategory() const override;

	virtual FName GetInputCategory() const;
	virtual FName GetOutputCategory() const;
	virtual FName GetInputPinName() const;
	virtual FName GetOutputPinName() const;
};

/** Async Load Class Asset: the same for a soft class reference on "AssetClass", loaded into "Class". */
class BLUEPRINTGRAPH_API UK2Node_LoadAssetClass : public UK2Node_LoadAsset
{
	DECLARE_CLASS_INTRINSIC(UK2Node_LoadAssetClass, UK2Node_LoadAsset, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_LoadAssetClass() = default;

	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;

	FName GetInputCategory() const override;
	FName GetOutputCategory() const override;
	FName GetInputPinName() const override;
	FName GetOutputPinName() const override;
};
