/*
 * Sets up the K2 node widget by storing its node.
 */
#include "KismetNodes/SGraphNodeK2Default.h"
#include "K2Node.h"

void SGraphNodeK2Default::Construct(const FArguments& InArgs, UK2Node* InNode)
{
	SetNodeObj(InNode);
}
