/*
 * Chooses a graph node's widget: registered factories are asked in list order, and a null answer
 * passes the node to the next.
 */
#include "NodeFactory.h"
#include "EdGraphUtilities.h"
#include "SGraphNode.h"

TSharedPtr<SGraphNode> FNodeFactory::CreateNodeWidget(UEdGraphNode* InNode)
{
	check(InNode);
	for (const TSharedPtr<FGraphPanelNodeFactory>& Factory : FEdGraphUtilities::GetVisualNodeFactories())
	{
		if (TSharedPtr<SGraphNode> Widget = Factory->CreateNode(InNode))
		{
			return Widget;
		}
	}
	TSharedRef<SGraphNode> Widget = SNew(SGraphNode);
	Widget->SetNodeObj(InNode);
	return Widget;
}
