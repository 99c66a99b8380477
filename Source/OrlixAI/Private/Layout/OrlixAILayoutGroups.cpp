// Event comment groups: each event's downstream subtree framed in a comment box coloured by the event's title.

#include "OrlixAILayout.h"
#include "Layout/OrlixAILayoutInternal.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphNode_Comment.h"
#include "K2Node_Event.h"

namespace
{
	// Finds the nodes of a set that start execution chains, walks downstream from each one, and
	// draws a titled comment box around what it reached unless some box already holds it. The
	// public entry sorts the set and makes a size cache, while the formatter calls the internal
	// overload with its own. Boxes are measured from the nodes' current positions, so the nodes
	// must be placed first. Each new box joins the list that later roots are tested against, so
	// the order of the roots matters.
	constexpr int64 GroupMarginSide = 40;
	// The three margins equal the formatter's refit margins, so fitting a new box again around the
	// same nodes gives the same rectangle.
	constexpr int64 GroupMarginTop = 60;
	constexpr int64 GroupMarginBottom = 40;

	/** An event, or a node with an execution output and no linked execution input; never a knot, a piece of wire. */
	bool GroupIsRoot(const UEdGraphNode* Node)
	{
		// An event counts even with nothing linked to it; the size test in GroupEventSubtrees
		// drops it if it stands alone.
		if (Node->IsA(UK2Node_Event::StaticClass()))
		{
			return true;
		}
		return !OrlixAILayoutInternal::IsKnot(Node) && FOrlixAILayout::StartsExecChain(Node);
	}

	/**
	 * The set's nodes reached from Root over output links, breadth first, Root first. The walk goes on through
	 * knots, those of the set and those of the graph a reroute step has just made, without taking them in.
	 */
	TArray<UEdGraphNode*> GroupSubtree(UEdGraphNode* Root, const TSet<UEdGraphNode*>& Nodes)
	{
		TArray<UEdGraphNode*> Subtree = {Root};
		// Queue also holds the knots walked through, Subtree does not: for event, knot, call in a
		// row, Queue ends with three nodes and Subtree with two.
		TArray<UEdGraphNode*> Queue = {Root};
		TSet<UEdGraphNode*> Visited = {Root};
		for (int32 Front = 0; Front < Queue.Num(); ++Front)
		{
			for (const UEdGraphPin* Pin : Queue[Front]->Pins)
			{
				// Only outputs are followed, of whatever pin type, so a node that merely feeds a
				// value into the chain is not reached.
				if (!Pin || Pin->Direction != EGPD_Output)
				{
					continue;
				}
				for (const UEdGraphPin* Linked : Pin->LinkedTo)
				{
					UEdGraphNode* Next = Linked ? Linked->GetOwningNodeUnchecked() : nullptr;
					if (!Next || Visited.Contains(Next))
					{
						continue;
					}
					// Knots just made by rerouting are not in Nodes, so they are recognised by
					// graph instead; without this the walk would stop at the first new knot.
					const bool bKnot = OrlixAILayoutInternal::IsKnot(Next) && Next->GetGraph() == Root->GetGraph();
					if (bKnot || Nodes.Contains(Next))
					{
						// Marked when queued, not when read, so a node reached over two wires or a
						// loop enters once and the walk ends.
						Visited.Add(Next);
						Queue.Add(Next);
						if (!bKnot)
						{
							Subtree.Add(Next);
						}
					}
				}
			}
		}
		return Subtree;
	}

	// Tests centres with the edges included, the rule by which the formatter collects a box's
	// members; a node may stick out and still be held.
	bool GroupCommentHoldsAll(const UEdGraphNode* Comment, const TArray<UEdGraphNode*>& Subtree, OrlixAILayoutInternal::FNodeSizeCache& Sizes)
	{
		int64 MinX, MinY, MaxX, MaxY;
		OrlixAILayoutInternal::CommentBoxBounds(Comment, MinX, MinY, MaxX, MaxY);
		for (const UEdGraphNode* Node : Subtree)
		{
			const FNodeSize& Size = Sizes.Get(Node);
			const int64 CentreX = OrlixAILayoutInternal::CentreOf(Node->NodePosX, Size.Width);
			const int64 CentreY = OrlixAILayoutInternal::CentreOf(Node->NodePosY, Size.Height);
			if (CentreX < MinX || CentreX > MaxX || CentreY < MinY || CentreY > MaxY)
			{
				return false;
			}
		}
		return true;
	}
}

void FOrlixAILayout::GroupEventSubtrees(UEdGraph* Graph, const TSet<UEdGraphNode*>& Nodes)
{
	if (!Graph || Nodes.IsEmpty())
	{
		return;
	}
	OrlixAILayoutInternal::FNodeSizeCache Sizes;
	OrlixAILayoutInternal::GroupEventSubtrees(*Graph, SortNodesByGraphOrder(Nodes), Nodes, Sizes);
}

// SortedNodes and Nodes are the same set: the first fixes the order of the roots, the second
// answers membership. New boxes go to the end of Graph.Nodes, where the formatter looks for them
// from its earlier node count on.
void OrlixAILayoutInternal::GroupEventSubtrees(UEdGraph& Graph, TConstArrayView<UEdGraphNode*> SortedNodes, const TSet<UEdGraphNode*>& Nodes,
	FNodeSizeCache& Sizes)
{
	TArray<UEdGraphNode*> Roots;
	for (UEdGraphNode* Node : SortedNodes)
	{
		if (GroupIsRoot(Node))
		{
			Roots.Add(Node);
		}
	}
	TArray<UEdGraphNode*> Comments;
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		if (OrlixAILayoutInternal::IsCommentBox(Node))
		{
			Comments.Add(Node);
		}
	}

	bool bGraphMarked = false;
	for (UEdGraphNode* Root : Roots)
	{
		const TArray<UEdGraphNode*> Subtree = GroupSubtree(Root, Nodes);
		// The test is by position, not by root: any box covering all the centres will do, so a
		// second run over unmoved nodes adds no duplicate.
		if (Subtree.Num() < 2
			|| Comments.ContainsByPredicate([&Subtree, &Sizes](const UEdGraphNode* Comment) { return GroupCommentHoldsAll(Comment, Subtree, Sizes); }))
		{
			continue;
		}
		// Held in 64 bits so that a position near the int32 limit plus a size cannot overflow.
		int64 MinX = MAX_int64, MinY = MAX_int64, MaxX = MIN_int64, MaxY = MIN_int64;
		for (const UEdGraphNode* Node : Subtree)
		{
			const FNodeSize& Size = Sizes.Get(Node);
			MinX = FMath::Min<int64>(MinX, Node->NodePosX);
			MinY = FMath::Min<int64>(MinY, Node->NodePosY);
			MaxX = FMath::Max<int64>(MaxX, int64(Node->NodePosX) + Size.Width);
			MaxY = FMath::Max<int64>(MaxY, int64(Node->NodePosY) + Size.Height);
		}
		const FString Title = Root->GetNodeTitle(ENodeTitleType::ListView).ToString();

		if (!bGraphMarked)
		{
			// Recorded for undo before the first node is added, and only once; if no box is needed
			// the graph stays unmodified.
			Graph.Modify();
			bGraphMarked = true;
		}
		UEdGraphNode_Comment* Comment = NewObject<UEdGraphNode_Comment>(&Graph, NAME_None, RF_Transactional);
		Graph.AddNode(Comment, false, false);
		Comment->CreateNewGuid();
		OrlixAILayoutInternal::SetNodePosition(Comment, MinX - GroupMarginSide, MinY - GroupMarginTop);
		// Nodes spanning X 100 to 500 and Y 200 to 300 give a width of 400 + 80 = 480 and a height
		// of 100 + 60 + 40 = 200.
		Comment->NodeWidth = OrlixAILayoutInternal::ClampToInt32(MaxX - MinX + 2 * GroupMarginSide);
		Comment->NodeHeight = OrlixAILayoutInternal::ClampToInt32(MaxY - MinY + GroupMarginTop + GroupMarginBottom);
		Comment->NodeComment = Title;
		Comment->CommentColor = FOrlixAILayout::KeywordColorForTitle(Title);
		Comment->bCommentBubbleVisible = false;
		Comment->ClearNodesUnderComment();
		for (UEdGraphNode* Node : Subtree)
		{
			// The formatter reads this list back as the members to fit the box around.
			Comment->AddNodeUnderComment(Node);
		}
		Comments.Add(Comment);
	}
}

// Rows are tried from the top and the first keyword found anywhere in the title wins, so row order
// is priority: "Event BeginPlay" matches "begin" before the later row with "play" is tried.
FLinearColor FOrlixAILayout::KeywordColorForTitle(const FString& Title)
{
	struct FKeywordRow
	{
		TArray<const TCHAR*> Keywords;
		FLinearColor Color;
	};
	static const FKeywordRow Rows[] = {
		{{TEXT("destroy"), TEXT("death"), TEXT("die"), TEXT("dead"), TEXT("kill"), TEXT("remove")}, FLinearColor(0.40f, 0.16f, 0.18f, 1.0f)},
		{{TEXT("damage"), TEXT("hit"), TEXT("hurt"), TEXT("health"), TEXT("attack")}, FLinearColor(0.55f, 0.20f, 0.22f, 1.0f)},
		{{TEXT("spawn"), TEXT("create"), TEXT("add"), TEXT("build"), TEXT("construct")}, FLinearColor(0.22f, 0.46f, 0.30f, 1.0f)},
		{{TEXT("begin"), TEXT("init"), TEXT("start"), TEXT("setup"), TEXT("ready"), TEXT("load")}, FLinearColor(0.18f, 0.32f, 0.55f, 1.0f)},
		{{TEXT("tick"), TEXT("update"), TEXT("frame"), TEXT("loop")}, FLinearColor(0.16f, 0.42f, 0.45f, 1.0f)},
		{{TEXT("move"), TEXT("look"), TEXT("jump"), TEXT("click"), TEXT("touch")}, FLinearColor(0.55f, 0.36f, 0.16f, 1.0f)},
		{{TEXT("overlap"), TEXT("collision")}, FLinearColor(0.42f, 0.26f, 0.48f, 1.0f)},
		{{TEXT("sound"), TEXT("audio"), TEXT("play"), TEXT("music"), TEXT("sfx")}, FLinearColor(0.30f, 0.30f, 0.52f, 1.0f)},
	};
	const FString Lower = Title.ToLower();
	for (const FKeywordRow& Row : Rows)
	{
		for (const TCHAR* Keyword : Row.Keywords)
		{
			if (Lower.Contains(Keyword, ESearchCase::IgnoreCase))
			{
				return Row.Color;
			}
		}
	}
	// Reached when no keyword matches, as with an empty title.
	return FLinearColor(0.30f, 0.34f, 0.40f, 1.0f);
}
