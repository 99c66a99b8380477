/*
 * Defines a graph node that holds a comment, registers its properties by hand with the reflection
 * system and sets defaults for new nodes. NodeComment is the shared state: renaming writes it, and
 * the full title and the tooltip read it back. CommentDepth is computed when the node is placed
 * and, unlike the other properties registered here, carries no CPF_Edit flag.
 */
#include "EdGraphNode_Comment.h"
#include "EdGraph/EdGraph.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(ECommentBoxMode::Type, TEXT("/Script/UnrealEd"), "ECommentBoxMode", UEnum::ECppForm::Namespaced,
	{{TEXT("GroupMovement"), 0, TEXT("DisplayName=Group Movement")}, {TEXT("NoGroupMovement"), 1, TEXT("DisplayName=Comment")}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphNode_Comment, UEdGraphNode, {
	AddNativeProperty(Class, TEXT("CommentColor"), &UEdGraphNode_Comment::CommentColor, CPF_Edit);
	AddNativeProperty(Class, TEXT("FontSize"), &UEdGraphNode_Comment::FontSize, CPF_Edit);
	AddNativeProperty(Class, TEXT("bCommentBubbleVisible_InDetailsPanel"), &UEdGraphNode_Comment::bCommentBubbleVisible_InDetailsPanel, CPF_Edit);
	AddNativeProperty(Class, TEXT("bColorCommentBubble"), &UEdGraphNode_Comment::bColorCommentBubble, CPF_Edit);
	AddNativeProperty(Class, TEXT("MoveMode"), &UEdGraphNode_Comment::MoveMode, CPF_Edit);
	AddNativeProperty(Class, TEXT("NodeDetails"), &UEdGraphNode_Comment::NodeDetails, CPF_Edit);
	AddNativeProperty(Class, TEXT("CommentDepth"), &UEdGraphNode_Comment::CommentDepth);
})

UEdGraphNode_Comment::UEdGraphNode_Comment()
{
	NodeComment = TEXT("Comment");
	NodeWidth = 400;
	NodeHeight = 100;
	bCanRenameNode = true;
}

FText UEdGraphNode_Comment::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Menus and lists get fixed labels; the node's own text is used for the remaining title types.
	if (TitleType == ENodeTitleType::MenuTitle)
	{
		return FText::FromString(TEXT("Add Comment..."));
	}
	if (TitleType == ENodeTitleType::ListView)
	{
		return FText::FromString(TEXT("Comment"));
	}
	return FText::FromString(NodeComment);
}

FText UEdGraphNode_Comment::GetTooltipText() const
{
	// Empty details give an empty string, so the tooltip ends after the comment text without a
	// bare heading.
	const FString Details = NodeDetails.IsEmpty() ? FString() : TEXT("\n\nDetails:\n") + NodeDetails.ToString();
	return FText::FromString(TEXT("Comment:\n") + NodeComment + Details);
}

void UEdGraphNode_Comment::OnRenameNode(const FString& NewName)
{
	NodeComment = NewName;
}

void UEdGraphNode_Comment::PostPlacedNewNode()
{
	// New comments sit above the comments already in the graph.
	int32 Depth = -1;
	if (const UEdGraph* Graph = GetGraph())
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			if (const UEdGraphNode_Comment* Comment = Cast<UEdGraphNode_Comment>(Node); Comment && Comment != this)
			{
				Depth = FMath::Max(Depth, Comment->CommentDepth + 1);
			}
		}
	}
	// Other comments at depths 0 and 2 give 3 here. Without a graph or another comment, the
	// starting -1 is raised to 0.
	CommentDepth = FMath::Max(Depth, 0);
}
