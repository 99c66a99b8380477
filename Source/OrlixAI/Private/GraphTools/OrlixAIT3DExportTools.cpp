// The T3D export tool and the stripping of exported node text.

#include "OrlixAIModule.h"

#include "Dom/JsonValue.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraphUtilities.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "GraphTools/OrlixAIT3DPinStrip.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "HttpServerResponse.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAITruncation.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIReplyEnvelope.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Function.h"

namespace
{
	const FString& T3DStripDisabledNodeComment()
	{
		static const FString Comment = TEXT("This node is disabled and will not be called.");
		return Comment;
	}

	/** Offset and limit arguments: the number truncated toward zero and held within int32, or -1 when absent. */
	int32 ReadExportPagingArgument(const FJsonObject& Args, const TCHAR* Key)
	{
		double Number = 0.0;
		return Args.TryGetNumberField(Key, Number) ? OrlixAIUtils::SaturateToInt32(Number) : -1;
	}

	/** The names of the "nodes" argument, compared without regard to case; empty when absent or not an array. */
	TSet<FString> ReadExportNodeNames(const FJsonObject& Args)
	{
		TSet<FString> Names;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Args.TryGetArrayField(TEXT("nodes"), Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				FString Name;
				if (Value.IsValid() && Value->TryGetString(Name))
				{
					Names.Add(Name);
				}
			}
		}
		return Names;
	}

	TSet<UObject*> CollectExportNodes(const UEdGraph& Graph, const TSet<FString>& Names, bool bIncludeLinked)
	{
		TSet<UObject*> Export;
		for (UEdGraphNode* Node : Graph.Nodes)
		{
			if (!Node || (!Names.IsEmpty() && !Names.Contains(Node->GetName())))
			{
				continue;
			}
			Export.Add(Node);
			if (!bIncludeLinked || Names.IsEmpty())
			{
				continue;
			}
			for (const UEdGraphPin* Pin : Node->Pins)
			{
				for (const UEdGraphPin* Linked : Pin ? Pin->LinkedTo : TArray<UEdGraphPin*>())
				{
					if (Linked && Linked->GetOwningNodeUnchecked())
					{
						Export.Add(Linked->GetOwningNodeUnchecked());
					}
				}
			}
		}
		return Export;
	}

	/**
	 * The nodes exported a batch at a time, each batch's text handed to Append as it comes. Unstripped node text is
	 * several times the size of its stripped form, so the whole selection's is never held, and the batch's room is
	 * reused. Each export call walks the editor's objects once (the exporter's map of inner objects): a batch is large
	 * enough for that walk to stay small beside exporting its nodes.
	 */
	void ExportNodesInBatches(const TSet<UObject*>& Nodes, TFunctionRef<void(const FString& BatchText)> Append)
	{
		constexpr int32 NodesPerBatch = 1000;
		TSet<UObject*> Batch;
		FString BatchText;
		int32 NumLeft = Nodes.Num();
		for (UObject* Node : Nodes)
		{
			Batch.Add(Node);
			--NumLeft;
			if (Batch.Num() == NodesPerBatch || NumLeft == 0)
			{
				FEdGraphUtilities::ExportNodesToText(MoveTemp(Batch), BatchText);
				Batch.Reset();
				Append(BatchText);
			}
		}
	}

	TArray<TSharedPtr<FJsonValue>> DescribeExportGraphNodes(const UEdGraph& Graph)
	{
		TArray<TSharedPtr<FJsonValue>> Entries;
		for (const UEdGraphNode* Node : Graph.Nodes)
		{
			if (!Node)
			{
				continue;
			}
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("name"), Node->GetName());
			Entry->SetStringField(TEXT("class"), Node->GetClass()->GetName());
			Entry->SetStringField(TEXT("title"), Node->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
			Entry->SetNumberField(TEXT("x"), Node->NodePosX);
			Entry->SetNumberField(TEXT("y"), Node->NodePosY);
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Entries;
	}
}

FString FOrlixAIModule::StripT3D(const FString& Text) const
{
	using OrlixAIT3DRecord::LineStartsWith;
	FString Result;
	Result.Reserve(Text.Len() / 3);
	OrlixAIT3DRecord::ForEachTrimmedLine(Text, [&Text, &Result](int32 Start, int32 Len)
	{
		// Pin records are most of the text: each is read as a record of fields, never searched as a line.
		if (LineStartsWith(Text, Start, Len, TEXT("CustomProperties Pin")))
		{
			if (OrlixAIT3DPinStrip::AppendStrippedPinRecord(*Text + Start, Len, Result))
			{
				Result.AppendChar('\n');
			}
			return true;
		}
		if (LineStartsWith(Text, Start, Len, TEXT("Begin Object")))
		{
			// Only the attribute cuts the line: a quoted value that reads "ExportPath=" is a value like any other.
			FString Line = Text.Mid(Start, Len);
			const int32 ExportPathAt = OrlixAIT3DRecord::FindOutsideQuotes(Line, TEXT("ExportPath="));
			if (ExportPathAt != INDEX_NONE)
			{
				Line.LeftInline(ExportPathAt);
				Line.TrimEndInline();
			}
			Result += TEXT("   ");
			Result += Line;
			Result += TEXT("\n");
			return true;
		}
		if (LineStartsWith(Text, Start, Len, TEXT("bCommentBubblePinned=")) || LineStartsWith(Text, Start, Len, TEXT("bCommentBubbleVisible="))
			|| LineStartsWith(Text, Start, Len, TEXT("AdvancedPinDisplay="))
			|| (LineStartsWith(Text, Start, Len, TEXT("NodeComment=")) && Text.Mid(Start, Len).Contains(T3DStripDisabledNodeComment(), ESearchCase::IgnoreCase)))
		{
			return true;
		}
		Result += TEXT("   ");
		Result.AppendChars(*Text + Start, Len);
		Result += TEXT("\n");
		return true;
	});
	return Result;
}

bool FOrlixAIModule::HandleExportT3D(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	if (!Tool.ReadArguments(Request, OnComplete))
	{
		return true;
	}
	bool bStrip = true;
	if (Tool.Args->HasField(TEXT("strip")))
	{
		bStrip = Tool.Args->GetBoolField(TEXT("strip"));
	}
	if (!Tool.ResolveBlueprint(OnComplete) || !Tool.ResolveGraph(OnComplete, true))
	{
		return true;
	}
	const TArray<TSharedPtr<FJsonValue>>* NodeNames = nullptr;
	if (Tool.Args->TryGetArrayField(TEXT("nodes"), NodeNames)
		&& !OrlixAIRequestLimits::CheckCount(OnComplete, OrlixAIErrorCodes::TooManyEntries, TEXT("nodes"), NodeNames->Num(), OrlixAIRequestLimits::MaxNamedNodes))
	{
		return true;
	}
	bool bIncludeLinked = false;
	Tool.Args->TryGetBoolField(TEXT("include_linked"), bIncludeLinked);

	const TSet<UObject*> Nodes = CollectExportNodes(*Tool.Graph, ReadExportNodeNames(*Tool.Args), bIncludeLinked);
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	Data->SetStringField(TEXT("blueprint"), Tool.BlueprintText);
	Data->SetStringField(TEXT("graph"), Tool.Graph->GetName());
	const int32 Offset = ReadExportPagingArgument(*Tool.Args, TEXT("offset"));
	const int32 Limit = ReadExportPagingArgument(*Tool.Args, TEXT("limit"));
	const bool bPaged = Offset >= 0 || Limit >= 0;
	// Stripped and not paged, the text stays empty here: it is written into the reply a batch at a time (below).
	FString Text;
	if (bPaged && bStrip)
	{
		// The stripped batches are joined into room made once: a text grown by doubling would copy itself and touch
		// fresh memory at each step.
		TArray<FString> Stripped;
		int64 StrippedLen = 0;
		ExportNodesInBatches(Nodes, [this, &Stripped, &StrippedLen](const FString& BatchText)
		{
			StrippedLen += Stripped.Add_GetRef(StripT3D(BatchText)).Len();
		});
		Text.Reserve(static_cast<int32>(StrippedLen));
		for (const FString& Batch : Stripped)
		{
			Text += Batch;
		}
	}
	else if (!bStrip)
	{
		FEdGraphUtilities::ExportNodesToText(Nodes, Text);
	}
	if (bPaged)
	{
		const int32 PageOffset = FMath::Max(Offset, 0);
		const int32 PageLimit = Limit > 0 ? Limit : 50;
		FTruncationResult Page = FOrlixAITruncation::PaginateT3DNodes(Text, PageOffset, PageLimit);
		Text = MoveTemp(Page.Text);
		Data->SetNumberField(TEXT("total_nodes"), Page.TotalItems);
		Data->SetNumberField(TEXT("offset"), PageOffset);
		Data->SetNumberField(TEXT("limit"), PageLimit);
		Data->SetNumberField(TEXT("returned_nodes"), Page.IncludedItems);
	}
	// The text is most of the reply: moved into it, not copied.
	Data->SetField(TEXT("t3d"), MakeShared<FJsonValueString>(MoveTemp(Text)));
	Data->SetNumberField(TEXT("node_count"), Tool.Graph->Nodes.Num());
	Data->SetArrayField(TEXT("nodes"), DescribeExportGraphNodes(*Tool.Graph));
	if (bPaged || !bStrip)
	{
		SendSuccess(OnComplete, Data);
		return true;
	}
	// Each batch's stripped text goes into the reply as it comes: neither the whole graph's text nor a joined copy of
	// it is held beside the reply, which on graphs of a hundred thousand nodes would not fit in memory the process
	// keeps from call to call.
	TArray<uint8> Body = OrlixAIReplyEnvelope::WriteSuccessUtf8(Data, TEXT("t3d"), [this, &Nodes](OrlixAIReplyEnvelope::FTextPieceSink AppendPiece)
	{
		ExportNodesInBatches(Nodes, [this, AppendPiece](const FString& BatchText) { AppendPiece(StripT3D(BatchText)); });
	});
	OnComplete(FHttpServerResponse::Create(MoveTemp(Body), OrlixAIReplyEnvelope::BodyContentType()));
	return true;
}
