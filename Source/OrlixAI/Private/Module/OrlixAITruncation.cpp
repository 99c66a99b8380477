/*
 * Cuts long node text and graph descriptions down to a character budget, or to one page, without
 * splitting a node or an execution chain. Both T3D functions first split the text into top-level
 * object blocks and then join whole blocks again; descriptions are split into chains instead. Each
 * result reports total, included and omitted items, and a cut text ends its list with a note
 * saying what was left out.
 */
#include "OrlixAITruncation.h"

namespace
{
	/** Room kept for the footer when cutting T3D text. */
	constexpr int32 T3DFooterReserve = 50;
	/** Room kept for the footer and separators when cutting a description. */
	constexpr int32 DescribeFooterReserve = 60;
	const TCHAR* const ExecutionFlowHeading = TEXT("### Execution Flow");
	const TCHAR* const ExecutionFlowLead = TEXT("### Execution Flow\n\n");
	const TCHAR* const NodesHeading = TEXT("### Nodes");
	const TCHAR* const ChainSeparator = TEXT("\n\n");

	/** Splits at CRLF, lone CR or lone LF, dropping empty lines. */
	TArray<FString> SplitNonEmptyLines(const FString& Text)
	{
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines, true);
		return Lines;
	}

	FTruncationResult MakeResult(FString Text, int32 Total, int32 Included)
	{
		FTruncationResult Result;
		Result.Text = MoveTemp(Text);
		Result.TotalItems = Total;
		Result.IncludedItems = Included;
		Result.OmittedItems = Total - Included;
		return Result;
	}
}

// Counts nesting depth, so the objects inside a node stay in that node's block; a block closes
// only when the depth returns to zero.
TArray<FString> FOrlixAITruncation::SplitT3DIntoNodeBlocks(const FString& T3DText)
{
	TArray<FString> Blocks;
	FString Current;
	int32 Depth = 0;
	for (const FString& Line : SplitNonEmptyLines(T3DText))
	{
		const FString Trimmed = Line.TrimStartAndEnd();
		if (Trimmed.StartsWith(TEXT("Begin Object")))
		{
			if (Depth == 0)
			{
				Current.Reset(); // text between blocks is not part of any node
			}
			++Depth;
		}
		Current += Line;
		Current += TEXT("\n");
		// The depth test keeps a stray "End Object" from driving the count below zero.
		if (Trimmed.StartsWith(TEXT("End Object")) && Depth > 0)
		{
			--Depth;
			if (Depth == 0)
			{
				Blocks.Add(MoveTemp(Current));
				Current.Reset();
			}
		}
	}
	// An unclosed last block, or text left after the last closed one, becomes a block of its own.
	if (!Current.TrimStartAndEnd().IsEmpty())
	{
		Blocks.Add(MoveTemp(Current));
	}
	return Blocks;
}

FTruncationResult FOrlixAITruncation::TruncateT3DByNodeBoundary(const FString& T3DText, int32 Budget, int32 NumBlocksAfterText)
{
	TArray<FString> Blocks = SplitT3DIntoNodeBlocks(T3DText);
	const int32 Total = Blocks.Num() + NumBlocksAfterText;
	// Blocks the caller left out of the text still count towards the total, so even a text that
	// fits gets the footer when there are any.
	if (T3DText.Len() <= Budget && NumBlocksAfterText == 0)
	{
		return MakeResult(T3DText, Total, Total);
	}
	FString Text;
	int32 Included = 0;
	for (const FString& Block : Blocks)
	{
		// With a budget of 1000, 700 characters taken and a block of 260, 700 + 260 + 50 is 1010,
		// so the loop stops. The first block is taken whatever its size, so the result may exceed
		// the budget but is not empty.
		const int64 Needed = static_cast<int64>(Text.Len()) + Block.Len() + T3DFooterReserve;
		if (Included > 0 && Needed > Budget)
		{
			break;
		}
		Text += Block;
		++Included;
	}
	FTruncationResult Result = MakeResult(MoveTemp(Text), Total, Included);
	if (Result.OmittedItems > 0)
	{
		Result.Text += FString::Printf(TEXT("\n[truncated: %d more nodes]\n"), Result.OmittedItems);
	}
	return Result;
}

FTruncationResult FOrlixAITruncation::TruncateDescribeByChain(const FString& Description, int32 Budget)
{
	if (Description.Len() <= Budget)
	{
		return MakeResult(Description, 1, 1);
	}
	const int32 FlowStart = Description.Find(ExecutionFlowHeading);
	if (FlowStart == INDEX_NONE)
	{
		// Callers only pass descriptions with an execution flow; anything else is left whole.
		return MakeResult(Description, 1, 1);
	}
	// The search starts at the flow heading, so an earlier mention of the nodes heading in the
	// header is passed over.
	const int32 NodesStart = Description.Find(NodesHeading, ESearchCase::IgnoreCase, ESearchDir::FromStart, FlowStart);
	const FString Header = Description.Left(FlowStart);
	const FString FlowSection = NodesStart == INDEX_NONE ? Description.Mid(FlowStart) : Description.Mid(FlowStart, NodesStart - FlowStart);
	const FString NodesSection = NodesStart == INDEX_NONE ? FString() : Description.Mid(NodesStart);

	TArray<FString> Pieces;
	FlowSection.Mid(FCString::Strlen(ExecutionFlowLead)).ParseIntoArray(Pieces, ChainSeparator, true);
	TArray<FString> Chains = Pieces.FilterByPredicate([](const FString& Piece) { return !Piece.TrimStartAndEnd().IsEmpty(); });

	// Header and nodes section are kept whole, so only the rest is left for chains: 8000 - 3000 -
	// 200 - 20 - 60 leaves 4720. The result may be negative; then just the first chain is kept.
	const int64 ChainBudget = static_cast<int64>(Budget) - NodesSection.Len() - Header.Len() - FCString::Strlen(ExecutionFlowLead) - DescribeFooterReserve;
	FString ChainText;
	int32 Included = 0;
	for (const FString& Chain : Chains)
	{
		// The 2 is the length of the separator added after each chain.
		if (Included > 0 && static_cast<int64>(ChainText.Len()) + Chain.Len() + 2 > ChainBudget)
		{
			break;
		}
		ChainText += Chain;
		ChainText += ChainSeparator;
		++Included;
	}
	FTruncationResult Result = MakeResult(FString(), Chains.Num(), Included);
	if (Result.OmittedItems > 0)
	{
		ChainText += FString::Printf(TEXT("[truncated: %d more execution chains]\n\n"), Result.OmittedItems);
	}
	Result.Text = Header + ExecutionFlowLead + ChainText + NodesSection;
	return Result;
}

FTruncationResult FOrlixAITruncation::PaginateT3DNodes(const FString& T3DText, int32 Offset, int32 Limit)
{
	const TArray<FString> Blocks = SplitT3DIntoNodeBlocks(T3DText);
	const int64 Total = Blocks.Num();
	// Offsets come from the model unbounded: saturate in 64 bits so the page past the end is simply empty.
	const int64 First = FMath::Clamp<int64>(Offset, 0, Total);
	// With 12 blocks, offset 10 and limit 5 give 10 to 12, offset 20 gives an empty page, and
	// offset -3 with limit 5 gives 0 to 2.
	const int64 End = FMath::Clamp<int64>(static_cast<int64>(Offset) + FMath::Max<int64>(Limit, 0), First, Total);
	FString Text;
	for (int64 Index = First; Index < End; ++Index)
	{
		Text += Blocks[static_cast<int32>(Index)];
	}
	FTruncationResult Result = MakeResult(MoveTemp(Text), Blocks.Num(), static_cast<int32>(End - First));
	if (End < Total)
	{
		// End is exclusive, so it doubles as the next offset: the first 5 of 12 read "0-4 of 12,
		// use offset=5".
		Result.Text += FString::Printf(TEXT("\n[showing nodes %d-%d of %d, use offset=%d to see more]\n"),
			static_cast<int32>(First), static_cast<int32>(End - 1), static_cast<int32>(Total), static_cast<int32>(End));
	}
	return Result;
}
