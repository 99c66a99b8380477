#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"
#include "UObject/IntrinsicReflection.h"

/** The nodes a comment box holds, as the graph panel works them out. */
typedef TArray<UObject*> FCommentNodeSet;

/** How a comment box moves: with the nodes under it, or alone. */
namespace ECommentBoxMode
{
	enum Type
	{
		GroupMovement,
		NoGroupMovement,
	};
}
DECLARE_INTRINSIC_ENUM(ECommentBoxMode::Type, UNREALED_API)

/**
 * A comment box in a graph: text (NodeComment), colour and size; the nodes inside its rectangle move with it.
 * The list of nodes under the comment is worked out by the graph panel and kept only while the editor runs.
 */
class UEdGraphNode_Comment : public UEdGraphNode
{
	DECLARE_CLASS_INTRINSIC(UEdGraphNode_Comment, UEdGraphNode, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UEdGraphNode_Comment();

	FLinearColor CommentColor = FLinearColor::White;
	int32 FontSize = 18;
	bool bCommentBubbleVisible_InDetailsPanel = false;
	bool bColorCommentBubble = false;
	TEnumAsByte<ECommentBoxMode::Type> MoveMode = ECommentBoxMode::GroupMovement;
	/** More about the comment, shown in its tooltip. */
	FText NodeDetails;
	int32 CommentDepth = -1;

	UNREALED_API void AddNodeUnderComment(UObject* Object) { NodesUnderComment.AddUnique(Object); }
	UNREALED_API void ClearNodesUnderComment() { NodesUnderComment.Reset(); }
	UNREALED_API const FCommentNodeSet& GetNodesUnderComment() const { return NodesUnderComment; }

	void AllocateDefaultPins() override {}
	UNREALED_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	UNREALED_API FText GetTooltipText() const override;
	UNREALED_API void OnRenameNode(const FString& NewName) override;
	UNREALED_API void PostPlacedNewNode() override;

private:
	FCommentNodeSet NodesUnderComment;
};
