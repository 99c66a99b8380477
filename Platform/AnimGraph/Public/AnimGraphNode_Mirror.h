#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimNodes/AnimNode_Mirror.h"

/** "Mirror": mirrors a pose through a mirror data table; titled "Mirror with MDT_Name", offered once per mirror data table. */
class UAnimGraphNode_Mirror : public UAnimGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_Mirror, UAnimGraphNode_Base, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_Mirror() = default;

	FAnimNode_Mirror Node;

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
	void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;

private:
	static FText GetTitleGivenAssetInfo(const FText& AssetName);
};
