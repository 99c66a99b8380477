#pragma once

// The Blueprint-like event graph of real K2 nodes that the graph benchmarks run on.
#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_ExecutionSequence.h"
#include "K2Node_IfThenElse.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "UObject/UObjectGlobals.h"

namespace OrlixBench
{
	/** A small deterministic generator, so every copy of the graph is the same graph. */
	class FBenchRandom
	{
	public:
		explicit FBenchRandom(uint32 Seed) : State(Seed) {}
		int32 Uniform(int32 Min, int32 Max)
		{
			State = State * 1664525u + 1013904223u;
			return Min + static_cast<int32>((State >> 8) % static_cast<uint32>(Max - Min + 1));
		}
		bool Chance(int32 Percent) { return Uniform(0, 99) < Percent; }

	private:
		uint32 State;
	};

	inline UFunction* BenchFunction(const TCHAR* ClassPath, const TCHAR* Name)
	{
		UClass* Owner = FindObject<UClass>(nullptr, ClassPath);
		return Owner ? Owner->FindFunctionByName(Name) : nullptr;
	}

	inline UK2Node_CallFunction* BenchCall(UEdGraph* Graph, UFunction* Function)
	{
		FGraphNodeCreator<UK2Node_CallFunction> Creator(*Graph);
		UK2Node_CallFunction* Call = Creator.CreateNode(false);
		Call->SetFromFunction(Function);
		Creator.Finalize();
		return Call;
	}

	/** A new event graph of the Blueprint, named Prefix and a number counted per prefix. */
	inline UEdGraph* NewBenchEventGraph(UBlueprint* Blueprint, const TCHAR* Prefix, int32& Made)
	{
		UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, FName(*FString::Printf(TEXT("%s%d"), Prefix, Made++)), UEdGraph::StaticClass(),
			UEdGraphSchema_K2::StaticClass());
		FBlueprintEditorUtils::AddUbergraphPage(Blueprint, Graph);
		return Graph;
	}

	/**
	 * Events with execution chains of 4-40 nodes (Print String, and Branches that fork and merge back), loops
	 * back to an earlier branch, and pure Append feeders (some fed by further Appends) into the strings printed.
	 * Each event's nodes stand roughly in a band of their own, as a user leaves them: columns in creation order.
	 */
	inline UEdGraph* MakeBenchGraph(UBlueprint* Blueprint, int32 NumNodes, uint32 Seed)
	{
		static int32 Made = 0;
		UEdGraph* Graph = NewBenchEventGraph(Blueprint, TEXT("Bench"), Made);
		UFunction* Print = BenchFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"));
		UFunction* Append = BenchFunction(TEXT("/Script/Engine.KismetStringLibrary"), TEXT("Concat_StrStr"));
		check(Print && Append);
		FBenchRandom Random(Seed);
		int32 Events = 0;
		constexpr int32 BandHeight = 1200;
		auto PlaceInBand = [&Events](UEdGraphNode* Node, int32 Column, int32 Row)
		{
			Node->NodePosX = Column * 300;
			Node->NodePosY = Events * BandHeight + Row * 150;
		};
		while (Graph->Nodes.Num() < NumNodes)
		{
			FGraphNodeCreator<UK2Node_CustomEvent> EventCreator(*Graph);
			UK2Node_CustomEvent* Event = EventCreator.CreateNode(false);
			Event->CustomFunctionName = FName(*FString::Printf(TEXT("Handler%d"), Events));
			EventCreator.Finalize();
			PlaceInBand(Event, 0, 0);
			UEdGraphPin* Tail = Event->FindPinChecked(UEdGraphSchema_K2::PN_Then);
			TArray<UK2Node_IfThenElse*> OpenBranches;
			TArray<UK2Node_IfThenElse*> ChainBranches;
			TArray<UK2Node_CallFunction*> Prints;
			const int32 Length = Random.Uniform(4, 40);
			for (int32 Step = 0; Step < Length && Graph->Nodes.Num() < NumNodes; ++Step)
			{
				UEdGraphNode* Node = nullptr;
				UEdGraphPin* Next = nullptr;
				if (Random.Chance(15))
				{
					FGraphNodeCreator<UK2Node_IfThenElse> Creator(*Graph);
					UK2Node_IfThenElse* Branch = Creator.CreateNode(false);
					Creator.Finalize();
					OpenBranches.Add(Branch);
					ChainBranches.Add(Branch);
					Node = Branch;
					Next = Branch->GetThenPin();
				}
				else
				{
					UK2Node_CallFunction* Call = BenchCall(Graph, Print);
					Prints.Add(Call);
					Node = Call;
					Next = Call->GetThenPin();
				}
				PlaceInBand(Node, Step + 1, Step % 3);
				UEdGraphPin* Execute = Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute);
				Tail->MakeLinkTo(Execute);
				if (!OpenBranches.IsEmpty() && OpenBranches.Last() != Node && Random.Chance(30))
				{
					// The other way of a branch joins the chain again.
					OpenBranches.Pop()->GetElsePin()->MakeLinkTo(Execute);
				}
				else if (ChainBranches.Num() > 1 && Random.Chance(4))
				{
					UK2Node_IfThenElse* Earlier = ChainBranches[Random.Uniform(0, ChainBranches.Num() - 2)];
					if (Earlier->GetElsePin()->LinkedTo.IsEmpty())
					{
						// A loop back to an earlier branch of the chain.
						Earlier->GetElsePin()->MakeLinkTo(Execute);
					}
				}
				Tail = Next;
			}
			++Events;
			for (UK2Node_CallFunction* Consumer : Prints)
			{
				if (Graph->Nodes.Num() >= NumNodes || !Random.Chance(60))
				{
					continue;
				}
				UK2Node_CallFunction* Feeder = BenchCall(Graph, Append);
				Feeder->NodePosX = Consumer->NodePosX - 150;
				Feeder->NodePosY = Consumer->NodePosY + 400;
				Feeder->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Consumer->FindPinChecked(TEXT("InString")));
				if (Random.Chance(35) && Graph->Nodes.Num() < NumNodes)
				{
					UK2Node_CallFunction* Input = BenchCall(Graph, Append);
					Input->NodePosX = Feeder->NodePosX - 150;
					Input->NodePosY = Feeder->NodePosY + 150;
					Input->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Feeder->FindPinChecked(TEXT("A")));
				}
			}
		}
		return Graph;
	}

	/**
	 * A graph of more kinds of shape than MakeBenchGraph's, for the peer comparison: the same events, chains, branches
	 * and Append feeders, and besides them Sequences whose further outputs start short side chains, feeders that feed
	 * a later print of the chain as well (a data wire across several columns), and integer feeders (Add, then a
	 * conversion to text) under some Appends. Nodes stand in a heap per event.
	 */
	inline UEdGraph* MakeVariedBenchGraph(UBlueprint* Blueprint, int32 NumNodes, uint32 Seed)
	{
		static int32 Made = 0;
		UEdGraph* Graph = NewBenchEventGraph(Blueprint, TEXT("Varied"), Made);
		UFunction* Print = BenchFunction(TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("PrintString"));
		UFunction* Append = BenchFunction(TEXT("/Script/Engine.KismetStringLibrary"), TEXT("Concat_StrStr"));
		UFunction* ToText = BenchFunction(TEXT("/Script/Engine.KismetStringLibrary"), TEXT("Conv_IntToString"));
		UFunction* Add = BenchFunction(TEXT("/Script/Engine.KismetMathLibrary"), TEXT("Add_IntInt"));
		check(Print && Append && ToText && Add);
		FBenchRandom Random(Seed);
		int32 Events = 0;
		auto Full = [Graph, NumNodes] { return Graph->Nodes.Num() >= NumNodes; };
		while (!Full())
		{
			FGraphNodeCreator<UK2Node_CustomEvent> EventCreator(*Graph);
			UK2Node_CustomEvent* Event = EventCreator.CreateNode(false);
			Event->CustomFunctionName = FName(*FString::Printf(TEXT("Varied%d"), Events));
			EventCreator.Finalize();
			Event->NodePosY = Events++ * 1200;
			TArray<UEdGraphPin*> Tails = {Event->FindPinChecked(UEdGraphSchema_K2::PN_Then)};
			TArray<UK2Node_IfThenElse*> OpenBranches;
			TArray<UK2Node_CallFunction*> Prints;
			const int32 Length = Random.Uniform(4, 40);
			for (int32 Step = 0; Step < Length && !Full(); ++Step)
			{
				// Mostly the main chain (the first tail); now and then a side chain a sequence started.
				const int32 TailIndex = Tails.Num() > 1 && Random.Chance(30) ? Random.Uniform(1, Tails.Num() - 1) : 0;
				UEdGraphNode* Node = nullptr;
				UEdGraphPin* Next = nullptr;
				const int32 Kind = Random.Uniform(0, 99);
				if (Kind < 12)
				{
					FGraphNodeCreator<UK2Node_IfThenElse> Creator(*Graph);
					UK2Node_IfThenElse* Branch = Creator.CreateNode(false);
					Creator.Finalize();
					OpenBranches.Add(Branch);
					Node = Branch;
					Next = Branch->GetThenPin();
				}
				else if (Kind < 20)
				{
					FGraphNodeCreator<UK2Node_ExecutionSequence> Creator(*Graph);
					UK2Node_ExecutionSequence* Sequence = Creator.CreateNode(false);
					Creator.Finalize();
					for (int32 Extra = Random.Uniform(0, 2); Extra > 0; --Extra)
					{
						Sequence->AddInputPin();
					}
					Node = Sequence;
					Next = Sequence->FindPinChecked(TEXT("then_0"));
					for (UEdGraphPin* Pin : Sequence->Pins)
					{
						if (Pin->Direction == EGPD_Output && Pin != Next)
						{
							Tails.Add(Pin);
						}
					}
				}
				else
				{
					UK2Node_CallFunction* Call = BenchCall(Graph, Print);
					Prints.Add(Call);
					Node = Call;
					Next = Call->GetThenPin();
				}
				Node->NodePosX = Random.Uniform(0, 3000);
				Node->NodePosY = Event->NodePosY + Random.Uniform(0, 900);
				UEdGraphPin* Execute = Node->FindPinChecked(UEdGraphSchema_K2::PN_Execute);
				Tails[TailIndex]->MakeLinkTo(Execute);
				if (TailIndex == 0 && !OpenBranches.IsEmpty() && OpenBranches.Last() != Node && Random.Chance(30))
				{
					OpenBranches.Pop()->GetElsePin()->MakeLinkTo(Execute);
				}
				Tails[TailIndex] = Next;
			}
			TArray<UK2Node_CallFunction*> Feeders;
			for (UK2Node_CallFunction* Consumer : Prints)
			{
				UEdGraphPin* Text = Consumer->FindPinChecked(TEXT("InString"));
				if (Full() || !Text->LinkedTo.IsEmpty() || !Random.Chance(70))
				{
					continue;
				}
				if (!Feeders.IsEmpty() && Random.Chance(20))
				{
					// An earlier feeder of this event feeds this print too.
					Feeders[Random.Uniform(0, Feeders.Num() - 1)]->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Text);
					continue;
				}
				UK2Node_CallFunction* Feeder = BenchCall(Graph, Append);
				Feeder->NodePosX = Consumer->NodePosX - 150;
				Feeder->NodePosY = Consumer->NodePosY + 300;
				Feeder->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Text);
				Feeders.Add(Feeder);
				for (const TCHAR* Input : {TEXT("A"), TEXT("B")})
				{
					if (Full() || !Random.Chance(30))
					{
						continue;
					}
					UK2Node_CallFunction* Convert = BenchCall(Graph, ToText);
					Convert->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Feeder->FindPinChecked(Input));
					if (!Full() && Random.Chance(50))
					{
						UK2Node_CallFunction* Sum = BenchCall(Graph, Add);
						Sum->FindPinChecked(UEdGraphSchema_K2::PN_ReturnValue)->MakeLinkTo(Convert->FindPinChecked(TEXT("InInt")));
					}
				}
			}
		}
		return Graph;
	}
}
