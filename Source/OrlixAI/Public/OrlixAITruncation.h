#pragma once

#include "CoreMinimal.h"

/** A shortened tool output and how many items (node blocks or execution chains) it keeps. */
struct ORLIXAI_API FTruncationResult
{
	/** The text to hand on, footer included. */
	FString Text;
	int32 TotalItems = 0;
	int32 IncludedItems = 0;
	int32 OmittedItems = 0;
};

/**
 * Cuts long tool output only at whole items, so what is left still parses: T3D text between whole
 * "Begin Object" ... "End Object" blocks, graph descriptions between whole execution chains. Every cut
 * or page ends in a footer that says how much was left out. Lengths count UTF-16 code units.
 */
class ORLIXAI_API FOrlixAITruncation
{
public:
	/** The top-level node blocks of T3D text, in order; text outside blocks is dropped, a non-blank tail kept. */
	static TArray<FString> SplitT3DIntoNodeBlocks(const FString& T3DText);

	/**
	 * T3D text cut to Budget characters at node-block boundaries; the first block is always kept. NumBlocksAfterText
	 * counts blocks that would follow the text but were never written (the text already passes Budget): they are left
	 * out and counted as such.
	 */
	static FTruncationResult TruncateT3DByNodeBoundary(const FString& T3DText, int32 Budget, int32 NumBlocksAfterText = 0);

	/** A graph description cut to Budget characters at execution-chain boundaries; the node list is kept whole. */
	static FTruncationResult TruncateDescribeByChain(const FString& Description, int32 Budget);

	/** Blocks Offset .. Offset + Limit - 1 of T3D text, with a footer naming the next page's offset. */
	static FTruncationResult PaginateT3DNodes(const FString& T3DText, int32 Offset, int32 Limit);
};
