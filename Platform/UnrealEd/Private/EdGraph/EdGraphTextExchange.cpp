// The node copy-and-paste text: FEdGraphUtilities::ExportNodesToText and ImportNodesFromText.
//
// A node is written as the engine writes it: its "Begin Object" line, the blocks that declare its sub-objects
// (class and name), the blocks that define them (properties), its own properties that differ from its class
// defaults, and its pins as "CustomProperties Pin (...)" lines. Reading makes the objects of every block before
// it applies any property, so that references between them resolve.

#include "EdGraph/EdGraph.h"
#include "Containers/UnrealString.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphUtilities.h"
#include "Materials/MaterialExpression.h"
#include "Misc/FeedbackContext.h"
#include "Misc/PackageName.h"
#include "T3D/T3DText.h"
#include "Templates/Casts.h"
#include "UObject/Class.h"
#include "UObject/CoreRedirects.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"

using UE::T3D::FObjectBlock;

DEFINE_LOG_CATEGORY_STATIC(LogEdGraph, Log, All);

namespace
{
	/**
	 * Takes the reasons of refused values: a paste goes on without those values, and the editor's log says which
	 * value of which node was left out, once each.
	 */
	class FPasteErrors final : public FFeedbackContext
	{
	public:
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override { Reasons.Add(V); }

		/** Logs what was collected as one warning, with the node and what it was reading, and forgets it. */
		void WarnAndReset(const UObject& Object, const FString& What)
		{
			if (!Reasons.IsEmpty())
			{
				UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s: %s was not read: %s"), *Object.GetName(), *What, *FString::Join(Reasons, TEXT("; ")));
			}
			Reasons.Reset();
		}

		bool HasErrors() const { return !Reasons.IsEmpty(); }

	private:
		TArray<FString> Reasons;
	};

	// --- Export ---------------------------------------------------------------------------------------------

	TArray<UObject*> ExportedSubObjects(const UObject* Object)
	{
		TArray<UObject*> SubObjects;
		GetObjectsWithOuter(Object, SubObjects, false);
		SubObjects.RemoveAll([](const UObject* SubObject) { return SubObject->HasAnyFlags(RF_MirroredGarbage | RF_Transient | RF_TextExportTransient); });
		return SubObjects;
	}

	/** A default-initialized value of an array's element type, for elements to be written against. */
	class FNewArrayElement
	{
	public:
		explicit FNewArrayElement(const FProperty& InInner)
			: Inner(InInner), Memory(::operator new(static_cast<size_t>(FMath::Max(Inner.GetElementSize(), 1)), Alignment()))
		{
			Inner.InitializeValue(Memory);
		}
		~FNewArrayElement()
		{
			Inner.DestroyValue(Memory);
			::operator delete(Memory, Alignment());
		}
		FNewArrayElement(const FNewArrayElement&) = delete;
		FNewArrayElement& operator=(const FNewArrayElement&) = delete;

		const void* Get() const { return Memory; }

	private:
		std::align_val_t Alignment() const { return std::align_val_t{static_cast<size_t>(FMath::Max(Inner.GetMinAlignment(), 1))}; }

		const FProperty& Inner;
		void* Memory;
	};

	/**
	 * Writes the object's properties that differ from its class defaults, as lines at Depth. References to objects in
	 * RootScope (the copied nodes' graph) are written relative to it, as copied text names them.
	 */
	void ExportProperties(UObject* Object, int32 Depth, UObject* RootScope, FString& Out)
	{
		constexpr int32 CopyPortFlags = PPF_ExportsNotFullyQualified | PPF_Copy | PPF_Delimited;
		const UObject* Defaults = Object->GetClass()->GetDefaultObject();
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			FProperty* Property = *It;
			if (Property->HasAnyPropertyFlags(CPF_Transient | CPF_Deprecated | CPF_TextExportTransient))
			{
				continue;
			}
			const FArrayProperty* Array = CastField<FArrayProperty>(Property);
			if (Array && Property->ArrayDim == 1)
			{
				if (Property->Identical_InContainer(Object, Defaults))
				{
					continue;
				}
				FScriptArrayHelper Helper(Array, Property->ContainerPtrToValuePtr<void>(Object));
				FScriptArrayHelper DefaultHelper(Array, Property->ContainerPtrToValuePtr<void>(Defaults));
				// As the editor writes an array: "Name=" when it was emptied, else the elements that differ from the
				// defaults' element at their index (every element past the defaults' end), then a RemoveIndex for each
				// element of the defaults past its own end, so that an import starting from the defaults ends as it is.
				if (Helper.Num() == 0)
				{
					UE::T3D::WritePropertyLine(Out, Depth, Property->GetName(), FString());
					continue;
				}
				const FNewArrayElement NewElement(*Array->Inner);
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					const bool bHasDefault = Index < DefaultHelper.Num();
					if (bHasDefault && Array->Inner->Identical(Helper.GetRawPtr(Index), DefaultHelper.GetRawPtr(Index), PPF_None))
					{
						continue;
					}
					// An element writes what differs from the defaults' element at its index, or from a new element.
					FString Value;
					Array->Inner->ExportTextItem_Direct(Value, Helper.GetRawPtr(Index), bHasDefault ? DefaultHelper.GetRawPtr(Index) : NewElement.Get(), Object,
						CopyPortFlags, RootScope);
					UE::T3D::WritePropertyLine(Out, Depth, FString::Printf(TEXT("%s(%d)"), *Property->GetName(), Index), Value);
				}
				for (int32 Index = DefaultHelper.Num() - 1; Index >= Helper.Num(); --Index)
				{
					UE::T3D::WriteRemoveIndexLine(Out, Depth, Property->GetName(), Index);
				}
				continue;
			}
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				if (Property->Identical_InContainer(Object, Defaults, Index))
				{
					continue;
				}
				// A structure writes the members that differ from the class default's value (a member reference its name
				// and parent, not its empty scope and guid); an atomic one (a vector, a colour) writes every member.
				FString Value;
				Property->ExportTextItem_Direct(Value, Property->ContainerPtrToValuePtr<void>(Object, Index), Property->ContainerPtrToValuePtr<void>(Defaults, Index),
					Object, CopyPortFlags, RootScope);
				const FString Key = Property->ArrayDim > 1 ? FString::Printf(TEXT("%s(%d)"), *Property->GetName(), Index) : Property->GetName();
				UE::T3D::WritePropertyLine(Out, Depth, Key, Value);
			}
		}
	}

	/**
	 * Writes the object's custom properties as lines at Depth: each line its ExportCustomProperties writes, trimmed,
	 * that starts with "CustomProperties ". Custom is the scratch they are written into first; its room is kept from
	 * object to object.
	 */
	void ExportCustomProperties(UObject* Object, int32 Depth, FStringOutputDevice& Custom, FString& Out)
	{
		Custom.Reset();
		Object->ExportCustomProperties(Custom, 0);
		// Each line is read in place, trimmed; what follows "CustomProperties " is copied once, into the text.
		static const TCHAR* const Keyword = TEXT("CustomProperties ");
		static const int32 KeywordLen = FCString::Strlen(Keyword);
		const TCHAR* Text = *Custom;
		const int32 TextLen = Custom.Len();
		for (int32 LineStart = 0; LineStart < TextLen;)
		{
			int32 First = LineStart;
			int32 Last = UE::T3D::FindLineBreak(Text, LineStart, TextLen);
			LineStart = Last + 1;
			while (First < Last && FChar::IsWhitespace(Text[First]))
			{
				++First;
			}
			while (Last > First && FChar::IsWhitespace(Text[Last - 1]))
			{
				--Last;
			}
			if (Last - First >= KeywordLen && FCString::Strncmp(Text + First, Keyword, KeywordLen) == 0)
			{
				UE::T3D::WriteCustomPropertiesLine(Out, Depth, Text + First + KeywordLen, Last - First - KeywordLen);
			}
		}
	}

	/**
	 * Writes objects into the text as it walks them, so that no object's lines are held anywhere but in the text:
	 * a node's block holds the blocks that declare its sub-objects (class and name), then the blocks that define them
	 * (properties), then its own properties and custom properties.
	 */
	class FNodeTextWriter
	{
	public:
		explicit FNodeTextWriter(FString& InOut) : Out(InOut) {}

		void ExportObject(UObject* Object)
		{
			RootScope = Object->GetOuter();
			BeginBlock(Object, true, 0);
			const TArray<UObject*> SubObjects = ExportedSubObjects(Object);
			for (const UObject* SubObject : SubObjects)
			{
				DeclareSubObject(SubObject, 1);
			}
			for (UObject* SubObject : SubObjects)
			{
				DefineSubObject(SubObject, 1);
			}
			EndBlock(Object, 0);
		}

	private:
		void BeginBlock(const UObject* Object, bool bWithClass, int32 Depth)
		{
			UE::T3D::WriteBeginObjectLine(Out, Depth, bWithClass ? Object->GetClass()->GetPathName() : FString(), Object->GetName(), FObjectPropertyBase::GetExportPath(Object));
		}

		/** The block's properties and custom properties, and its "End Object" line. */
		void EndBlock(UObject* Object, int32 Depth)
		{
			ExportProperties(Object, Depth + 1, RootScope, Out);
			ExportCustomProperties(Object, Depth + 1, Custom, Out);
			UE::T3D::WriteEndObjectLine(Out, Depth);
		}

		/** The block that declares a sub-object: its class and name, and the declarations of its own sub-objects. */
		void DeclareSubObject(const UObject* Object, int32 Depth)
		{
			BeginBlock(Object, true, Depth);
			for (const UObject* SubObject : ExportedSubObjects(Object))
			{
				DeclareSubObject(SubObject, Depth + 1);
			}
			UE::T3D::WriteEndObjectLine(Out, Depth);
		}

		/** The block that gives a declared sub-object its values: the definitions of its sub-objects, its properties and custom properties. */
		void DefineSubObject(UObject* Object, int32 Depth)
		{
			BeginBlock(Object, false, Depth);
			for (UObject* SubObject : ExportedSubObjects(Object))
			{
				DefineSubObject(SubObject, Depth + 1);
			}
			EndBlock(Object, Depth);
		}

		FString& Out;
		FStringOutputDevice Custom;
		UObject* RootScope = nullptr;
	};

	// --- Import ---------------------------------------------------------------------------------------------

	/** A name an object may take: no path separators, quotes or control characters, and not too long. */
	bool IsUsableObjectName(const FString& Name)
	{
		constexpr int32 MaxNameLength = 1023;
		if (Name.IsEmpty() || Name.Len() > MaxNameLength || Name.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			return false;
		}
		for (const TCHAR Char : Name)
		{
			// The units a name may not hold all lie at or below ':'; letters and '_' are told by one comparison.
			if (Char <= ':' && (Char < ' ' || Char == '.' || Char == ':' || Char == '/' || Char == '"' || Char == '\'' || Char == ','))
			{
				return false;
			}
		}
		return true;
	}

	/** The block's own name when it is usable and free in Outer, else a new name from the class. */
	FName ChooseName(UObject* Outer, const UClass* Class, const FString& Wanted)
	{
		if (IsUsableObjectName(Wanted) && !StaticFindObjectFast(nullptr, Outer, FName(*Wanted)))
		{
			return FName(*Wanted);
		}
		return MakeUniqueObjectName(Outer, Class);
	}

	/**
	 * Older editors wrote pins as sub-objects ("Begin Object Class=/Script/Engine.EdGraphPin Name=..."), with the
	 * node listing them as "Pins(0)=EdGraphPin'EdGraphPin_0'". Such blocks are read as pins, not made as objects.
	 */
	bool IsLegacyPinClassName(const FString& ClassName)
	{
		int32 Dot = INDEX_NONE;
		const FString ShortName = ClassName.FindLastChar('.', Dot) ? ClassName.RightChop(Dot + 1) : ClassName;
		return ShortName == TEXT("EdGraphPin") || ShortName == TEXT("EdGraphPin_Deprecated");
	}

	/** The class a block names; a class the engine has moved is found where its redirect says, as the editor finds it. */
	UClass* FindBlockClass(const FString& ClassName)
	{
		if (UClass* Class = UClass::TryFindTypeSlow<UClass>(ClassName))
		{
			return Class;
		}
		const FString Redirected = FCoreRedirects::GetRedirectedName(ECoreRedirectFlags::Type_Class, FCoreRedirectObjectName(ClassName)).ToString();
		return Redirected != ClassName ? UClass::TryFindTypeSlow<UClass>(Redirected) : nullptr;
	}

	/** Whether Outer's class holds objects of Class as instanced sub-objects (an anim node's binding). */
	bool IsInstancedSubObjectClassOf(const UObject* Outer, const UClass* Class)
	{
		for (TFieldIterator<FObjectProperty> It(Outer->GetClass()); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_InstancedReference) && It->PropertyClass && Class->IsChildOf(It->PropertyClass))
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * The class a sub-object block names, when a paste may make it: graphs and graph nodes (a node owns the graphs
	 * it opens, such as a state machine's), material expressions (a material node carries its expression) and what
	 * the outer's class holds as instanced sub-objects. Anything else is dropped with a warning naming the class.
	 */
	UClass* ResolveSubObjectClass(const FObjectBlock& Block, const UObject* Outer)
	{
		UClass* Class = FindBlockClass(Block.ClassName);
		if (!Class)
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: a sub-object of unknown class %s (%s) is skipped"), *Block.ClassName, *Block.ObjectName);
			return nullptr;
		}
		const bool bAllowed = !Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated)
			&& (Class->IsChildOf(UEdGraphNode::StaticClass()) || Class->IsChildOf(UEdGraph::StaticClass()) || Class->IsChildOf(UMaterialExpression::StaticClass())
				|| IsInstancedSubObjectClassOf(Outer, Class));
		if (!bAllowed)
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: a sub-object of class %s (%s) cannot be pasted and is skipped"), *Class->GetPathName(), *Block.ObjectName);
			return nullptr;
		}
		return Class;
	}

	/**
	 * The node class of a top-level block when the editor would paste it into DestinationGraph: a known, concrete
	 * graph node class whose default object allows copies and the destination's schema. Otherwise null, with one
	 * warning naming the class.
	 */
	UClass* ResolveNodeClass(const FObjectBlock& Block, const UEdGraph* DestinationGraph)
	{
		UClass* Class = Block.ClassName.IsEmpty() ? nullptr : FindBlockClass(Block.ClassName);
		if (!Class)
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: a block of unknown class '%s' (%s) is skipped"), *Block.ClassName, *Block.ObjectName);
			return nullptr;
		}
		if (!Class->IsChildOf(UEdGraphNode::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: a block of class %s (%s) is not a graph node that can be made and is skipped"), *Class->GetPathName(), *Block.ObjectName);
			return nullptr;
		}
		const UEdGraphNode* Defaults = Class->GetDefaultObject<UEdGraphNode>();
		if (!Defaults->CanDuplicateNode())
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: nodes of class %s cannot be duplicated; %s is skipped"), *Class->GetPathName(), *Block.ObjectName);
			return nullptr;
		}
		const UEdGraphSchema* Schema = DestinationGraph->GetSchema();
		if (!Defaults->CanCreateUnderSpecifiedSchema(Schema))
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: nodes of class %s cannot be placed in graph %s (schema %s); %s is skipped"), *Class->GetPathName(),
				*DestinationGraph->GetName(), Schema ? *Schema->GetClass()->GetName() : TEXT("None"), *Block.ObjectName);
			return nullptr;
		}
		return Class;
	}

	/** The object path inside an export path "ClassPath'ObjectPath'", or empty. */
	FString ObjectPathOfExportPath(const FString& ExportPath)
	{
		int32 First = INDEX_NONE;
		int32 Last = INDEX_NONE;
		if (ExportPath.FindChar('\'', First) && ExportPath.FindLastChar('\'', Last) && Last > First + 1)
		{
			return ExportPath.Mid(First + 1, Last - First - 1);
		}
		return FString();
	}

	/**
	 * References into the copied nodes' sub-objects name them under the nodes' old paths; they are moved to the same
	 * place under the new nodes, so that a copy never points into the original (nor into another copied node's
	 * original, as a material node's input into the expression of the node before it).
	 */
	struct FPathRedirect
	{
		/** A copied node by its name in the text: its new path and the sub-objects its block declares. */
		struct FNamedRoot
		{
			FString NewPath;
			TSet<FString> SubObjectNames;
		};

		/** Old node path (from the block's export path) to new node path. */
		TMap<FString, FString> Roots;
		/**
		 * For text without export paths (a tool may strip them): a path whose segment names a copied node and whose next
		 * segment names a sub-object that node's block declares is a path into that node's own sub-object.
		 */
		TMap<FString, FNamedRoot> NamedRoots;

		FString Apply(const FString& Value) const
		{
			if (Roots.IsEmpty() && NamedRoots.IsEmpty())
			{
				return Value;
			}
			// A path starts after a quote and a node's path ends where a segment does.
			FString Result;
			int32 Copied = 0;
			for (int32 Start = 1; Start < Value.Len(); ++Start)
			{
				if (Value[Start - 1] != '\'' && Value[Start - 1] != '"')
				{
					continue;
				}
				int32 SegmentStart = Start;
				for (int32 End = Start + 1; End < Value.Len(); ++End)
				{
					if (!IsPathDelimiter(Value[End]))
					{
						continue;
					}
					const bool bPathEnds = Value[End] == '\'' || Value[End] == '"';
					const FString* NewRoot = Roots.Find(Value.Mid(Start, End - Start));
					if (!NewRoot && !bPathEnds)
					{
						NewRoot = FindNamedRoot(Value.Mid(SegmentStart, End - SegmentStart), NextSegment(Value, End + 1));
					}
					if (NewRoot)
					{
						Result += Value.Mid(Copied, Start - Copied) + *NewRoot;
						Copied = End;
						Start = End;
						break;
					}
					if (bPathEnds)
					{
						break;
					}
					SegmentStart = End + 1;
				}
			}
			return Copied == 0 ? Value : Result + Value.Mid(Copied);
		}

	private:
		static bool IsPathDelimiter(TCHAR Char) { return Char == '\'' || Char == '"' || Char == '.' || Char == ':'; }

		static FString NextSegment(const FString& Value, int32 Start)
		{
			int32 End = Start;
			while (End < Value.Len() && !IsPathDelimiter(Value[End]))
			{
				++End;
			}
			return Value.Mid(Start, End - Start);
		}

		const FString* FindNamedRoot(const FString& NodeName, const FString& SubObjectName) const
		{
			const FNamedRoot* Root = NamedRoots.Find(NodeName);
			return Root && Root->SubObjectNames.Contains(SubObjectName) ? &Root->NewPath : nullptr;
		}
	};

	bool IsDigits(const FString& Text)
	{
		for (const TCHAR Char : Text)
		{
			if (!FChar::IsDigit(Char))
			{
				return false;
			}
		}
		return !Text.IsEmpty();
	}

	/** "Name(3)" splits into Name and 3; a plain name has no index. */
	void SplitPropertyKey(const FString& Key, FString& OutName, int32& OutIndex)
	{
		OutName = Key;
		OutIndex = INDEX_NONE;
		int32 Open = INDEX_NONE;
		if (Key.EndsWith(TEXT(")")) && Key.FindChar('(', Open))
		{
			const FString Digits = Key.Mid(Open + 1, Key.Len() - Open - 2);
			constexpr int32 MaxIndexDigits = 9;
			if (Digits.Len() <= MaxIndexDigits && IsDigits(Digits))
			{
				OutName = Key.Left(Open);
				OutIndex = FCString::Atoi(*Digits);
			}
		}
	}

	/**
	 * Where a property line's value goes, or null when the line names nothing the object has. An element of an array
	 * is set where it stands, the others kept from the defaults the object was made with, as the editor's import does;
	 * the text may add elements only one past the end at a time, so that it cannot make huge arrays.
	 */
	void* FindPropertyTarget(UObject* Object, const FString& Key, const FProperty*& OutProperty)
	{
		FString Name;
		int32 Index;
		SplitPropertyKey(Key, Name, Index);
		const FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Name, FNAME_Find));
		if (!Property || Property->HasAnyPropertyFlags(CPF_Transient))
		{
			return nullptr;
		}
		OutProperty = Property;
		const FArrayProperty* Array = CastField<FArrayProperty>(Property);
		if (!Array || Property->ArrayDim != 1 || Index == INDEX_NONE)
		{
			return Index == INDEX_NONE || Index < Property->ArrayDim ? Property->ContainerPtrToValuePtr<void>(Object, FMath::Max(Index, 0)) : nullptr;
		}
		FScriptArrayHelper Helper(Array, Property->ContainerPtrToValuePtr<void>(Object));
		if (Index > Helper.Num())
		{
			return nullptr;
		}
		if (Index == Helper.Num())
		{
			Helper.AddValue();
		}
		OutProperty = Array->Inner;
		return Helper.GetRawPtr(Index);
	}

	/** Applies "Name.RemoveIndex(N)": the element the object's defaults have there and the copied object had not. */
	void ApplyRemoveIndex(UObject* Object, const FString& Line)
	{
		FString Name;
		int32 Index = 0;
		const FArrayProperty* Array = UE::T3D::ParseRemoveIndexLine(Line, Name, Index)
			? CastField<FArrayProperty>(Object->GetClass()->FindPropertyByName(FName(*Name, FNAME_Find)))
			: nullptr;
		if (!Array || Array->HasAnyPropertyFlags(CPF_Transient))
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s has no array for '%s'; the line is skipped"), *Object->GetName(), *Line);
			return;
		}
		FScriptArrayHelper Helper(Array, Array->ContainerPtrToValuePtr<void>(Object));
		if (!Helper.IsValidIndex(Index))
		{
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s.%s has no element %d to remove; the line is skipped"), *Object->GetName(), *Name, Index);
			return;
		}
		Helper.RemoveValues(Index);
	}

	bool HasLegacyPins(const FObjectBlock& Block)
	{
		return Block.SubObjects.ContainsByPredicate([](const FObjectBlock& SubBlock) { return IsLegacyPinClassName(SubBlock.ClassName); });
	}

	/**
	 * Where "DefaultObject" first stands in Record at or after From, in any case, else INDEX_NONE. It is found by its
	 * 'j', the rarest of its letters in node text: a search for its first letter would stop at every "d" of a record.
	 */
	int32 FindDefaultObjectKey(const FString& Record, int32 From)
	{
		static const TCHAR* const Key = TEXT("DefaultObject");
		static const int32 KeyLen = FCString::Strlen(Key);
		static const int32 LetterAt = FString(Key).Find(TEXT("j"), ESearchCase::CaseSensitive);
		for (int32 Letter = Record.Find(TEXT("j"), ESearchCase::IgnoreCase, ESearchDir::FromStart, From + LetterAt); Letter != INDEX_NONE;
			 Letter = Record.Find(TEXT("j"), ESearchCase::IgnoreCase, ESearchDir::FromStart, Letter + 1))
		{
			const int32 At = Letter - LetterAt;
			if (At + KeyLen <= Record.Len() && FCString::Strnicmp(*Record + At, Key, KeyLen) == 0)
			{
				return At;
			}
		}
		return INDEX_NONE;
	}

	/**
	 * True when the record surely names no default object: "DefaultObject" is nowhere in it, or only once, as a field
	 * "DefaultObject=None" (as older stand-in exports wrote for every pin without one). Other records are read field by field.
	 */
	bool NamesNoPinDefaultObject(const FString& Record)
	{
		static const TCHAR* const Key = TEXT("DefaultObject");
		static const int32 KeyLen = FCString::Strlen(Key);
		const int32 At = FindDefaultObjectKey(Record, 0);
		if (At == INDEX_NONE)
		{
			return true;
		}
		if (FindDefaultObjectKey(Record, At + KeyLen) != INDEX_NONE)
		{
			return false;
		}
		static const TCHAR* const NoneValue = TEXT("=None");
		static const int32 NoneValueLen = FCString::Strlen(NoneValue);
		const int32 After = At + KeyLen + NoneValueLen;
		return After < Record.Len() && FCString::Strnicmp(*Record + At + KeyLen, NoneValue, NoneValueLen) == 0 && (Record[After] == ',' || Record[After] == ')');
	}

	/** A pin whose record names a default object it did not get: the paste refused the reference. One warning each. */
	void WarnRefusedPinDefaultObjects(const UObject* Object, const FObjectBlock& Block)
	{
		const UEdGraphNode* Node = Cast<UEdGraphNode>(Object);
		for (const FString& Record : Node ? Block.CustomProperties : TArray<FString>())
		{
			if (NamesNoPinDefaultObject(Record))
			{
				continue;
			}
			const int32 Open = Record.Find(TEXT("("));
			if (Open == INDEX_NONE)
			{
				continue;
			}
			// The record's fields are read where they stand, as far as its first pin id and default object: a pin that
			// has its default object (most that name one) or is not found is done with at its id.
			bool bIdRead = false;
			bool bPathRead = false;
			const UEdGraphPin* Pin = nullptr;
			FStringView Path;
			UE::T3D::VisitFields(*Record + Open, Record.Len() - Open, [&](FStringView Key, FStringView Value)
				{
					if (!bIdRead && Key.Equals(TEXT("PinId"), ESearchCase::IgnoreCase))
					{
						bIdRead = true;
						FGuid PinId;
						Pin = FGuid::Parse(FString(Value.Len(), Value.GetData()), PinId) ? Node->FindPinById(PinId) : nullptr;
						return Pin && !Pin->DefaultObject && !bPathRead;
					}
					if (!bPathRead && Key.Equals(TEXT("DefaultObject"), ESearchCase::IgnoreCase))
					{
						bPathRead = true;
						Path = Value;
						return !bIdRead;
					}
					return true;
				});
			const FString Reference = bPathRead ? UE::T3D::Unquote(FString(Path.Len(), Path.GetData())) : FString();
			if (Pin && !Pin->DefaultObject && !Reference.IsEmpty() && !Reference.Equals(TEXT("None"), ESearchCase::IgnoreCase))
			{
				UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s: the default object of pin %s was not read: no object %s"), *Node->GetName(), *Pin->PinName.ToString(), *Reference);
			}
		}
	}

	/**
	 * Applies the block's property lines and its custom properties. A line that names no property of the object is
	 * skipped with one warning naming the object and the property; a refused value leaves the property as it was.
	 */
	void ImportProperties(UObject* Object, const FObjectBlock& Block, const FPathRedirect& Redirect)
	{
		FPasteErrors Errors;
		TSet<FString> WarnedNames;
		const bool bLegacyPinList = HasLegacyPins(Block);
		for (const UE::T3D::FPropertyLine& Line : Block.Properties)
		{
			if (Line.bIsArrayOperation)
			{
				ApplyRemoveIndex(Object, Line.Name);
				continue;
			}
			FString Name;
			int32 Index;
			SplitPropertyKey(Line.Name, Name, Index);
			if (bLegacyPinList && Name == TEXT("Pins"))
			{
				continue;
			}
			const FProperty* Property = nullptr;
			if (void* Target = FindPropertyTarget(Object, Line.Name, Property))
			{
				if (!Property->ImportText_Direct(*Redirect.Apply(Line.Value), Target, Object, PPF_Delimited, &Errors) && !Errors.HasErrors())
				{
					Errors.Logf(TEXT("the value does not parse"));
				}
				// What was read is named only when there is a warning to name it in.
				if (Errors.HasErrors())
				{
					Errors.WarnAndReset(*Object, FString::Printf(TEXT("the value of property '%s'"), *Line.Name));
				}
			}
			else if (!WarnedNames.Contains(Name))
			{
				WarnedNames.Add(Name);
				if (Property)
				{
					UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s's property '%s' has no element %d, nor is it the next; the line is skipped"), *Object->GetName(), *Name, Index);
				}
				else
				{
					UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s has no property '%s'; the line is skipped"), *Object->GetName(), *Name);
				}
			}
		}
		static const int32 KeywordLen = FCString::Strlen(TEXT("CustomProperties "));
		int32 CustomLen = 0;
		for (const FString& Record : Block.CustomProperties)
		{
			CustomLen += KeywordLen + Record.Len() + 1;
		}
		FString Custom;
		Custom.Reserve(CustomLen);
		for (const FString& Record : Block.CustomProperties)
		{
			Custom += TEXT("CustomProperties ");
			Custom += Record;
			Custom += TEXT("\n");
		}
		if (!Custom.IsEmpty())
		{
			Object->ImportCustomProperties(*Custom, &Errors);
			Errors.WarnAndReset(*Object, TEXT("a pin field"));
			WarnRefusedPinDefaultObjects(Object, Block);
		}
	}

	/** The object a block without a class gives values to: one of that name in Outer. */
	UObject* FindNamedSubObject(UObject* Outer, const FString& Name)
	{
		return IsUsableObjectName(Name) ? StaticFindObjectFast(nullptr, Outer, FName(*Name, FNAME_Find)) : nullptr;
	}

	/** The objects a paste makes, by the block that declared each. */
	using FMadeObjects = TMap<const FObjectBlock*, UObject*>;

	/** Makes the sub-objects that the block declares (blocks with a class), nested declarations included. */
	void MakeSubObjects(UObject* Outer, const FObjectBlock& Block, FMadeObjects& Made)
	{
		for (const FObjectBlock& SubBlock : Block.SubObjects)
		{
			UObject* SubObject = nullptr;
			if (SubBlock.ClassName.IsEmpty())
			{
				SubObject = FindNamedSubObject(Outer, SubBlock.ObjectName);
			}
			else if (IsLegacyPinClassName(SubBlock.ClassName))
			{
				continue;
			}
			else if (UClass* Class = ResolveSubObjectClass(SubBlock, Outer))
			{
				SubObject = NewObject<UObject>(Outer, Class, ChooseName(Outer, Class, SubBlock.ObjectName), RF_Transactional);
				Made.Add(&SubBlock, SubObject);
			}
			if (SubObject)
			{
				MakeSubObjects(SubObject, SubBlock, Made);
			}
		}
	}

	/** Calls Visit for the object and every sub-object its block names, with their blocks, sub-objects first. */
	void ForEachBlockObject(UObject* Object, const FObjectBlock& Block, const FMadeObjects& Made, const TFunctionRef<void(UObject*, const FObjectBlock&)>& Visit)
	{
		for (const FObjectBlock& SubBlock : Block.SubObjects)
		{
			if (UObject* SubObject = SubBlock.ClassName.IsEmpty() ? FindNamedSubObject(Object, SubBlock.ObjectName) : Made.FindRef(&SubBlock))
			{
				ForEachBlockObject(SubObject, SubBlock, Made, Visit);
			}
		}
		Visit(Object, Block);
	}

	// --- Pins written as sub-objects by older editors -------------------------------------------------------

	/** One pin of the older form: its object name and the property lines of its declaring and defining blocks. */
	struct FLegacyPin
	{
		FString ObjectName;
		TArray<UE::T3D::FPropertyLine> Properties;
		FGuid PinId;
	};

	/** The last name of a reference such as "EdGraphPin'K2Node_Event_0.EdGraphPin_1'", and the one before it. */
	void SplitLegacyPinReference(const FString& Value, FString& OutNodeName, FString& OutPinName)
	{
		FString Path = FPackageName::ExportTextPathToObjectPath(UE::T3D::Unquote(Value.TrimStartAndEnd()));
		Path.ReplaceCharInline(':', '.');
		TArray<FString> Segments;
		Path.ParseIntoArray(Segments, TEXT("."));
		OutPinName = Segments.Num() > 0 ? Segments.Last() : FString();
		OutNodeName = Segments.Num() > 1 ? Segments[Segments.Num() - 2] : FString();
	}

	/** The node block's pins of the older form, in the order of its "Pins(N)=" lines (else of their blocks). */
	TArray<FLegacyPin> CollectLegacyPins(const FObjectBlock& NodeBlock)
	{
		TArray<FLegacyPin> Pins;
		for (const FObjectBlock& SubBlock : NodeBlock.SubObjects)
		{
			if (IsLegacyPinClassName(SubBlock.ClassName))
			{
				Pins.Add({SubBlock.ObjectName, SubBlock.Properties, FGuid()});
			}
		}
		for (const FObjectBlock& SubBlock : NodeBlock.SubObjects)
		{
			FLegacyPin* Pin = SubBlock.ClassName.IsEmpty() ? Pins.FindByPredicate([&SubBlock](const FLegacyPin& Each) { return Each.ObjectName == SubBlock.ObjectName; }) : nullptr;
			if (Pin)
			{
				Pin->Properties.Append(SubBlock.Properties);
			}
		}
		TArray<FString> Order;
		for (const UE::T3D::FPropertyLine& Line : NodeBlock.Properties)
		{
			FString Name;
			int32 Index;
			SplitPropertyKey(Line.Name, Name, Index);
			if (Name == TEXT("Pins"))
			{
				FString Unused;
				SplitLegacyPinReference(Line.Value, Unused, Order.AddDefaulted_GetRef());
			}
		}
		Pins.StableSort([&Order](const FLegacyPin& A, const FLegacyPin& B)
			{
				const int32 IndexA = Order.IndexOfByKey(A.ObjectName);
				const int32 IndexB = Order.IndexOfByKey(B.ObjectName);
				return (IndexA == INDEX_NONE ? MAX_int32 : IndexA) < (IndexB == INDEX_NONE ? MAX_int32 : IndexB);
			});
		for (FLegacyPin& Pin : Pins)
		{
			const UE::T3D::FPropertyLine* IdLine = Pin.Properties.FindByPredicate([](const UE::T3D::FPropertyLine& Line) { return Line.Name == TEXT("PinId"); });
			if (!IdLine || !FGuid::Parse(IdLine->Value.TrimStartAndEnd(), Pin.PinId))
			{
				Pin.PinId = FGuid::NewGuid();
			}
		}
		return Pins;
	}

	/** The pin ids of the older form by the text's node and pin object names, so that links between them can be named by id. */
	using FLegacyPinIds = TMap<TPair<FString, FString>, FGuid>;

	/** The fields of a pin record the older form writes as lines of the same name and meaning. */
	bool IsLegacyPinFieldReadAsIs(const FString& Name)
	{
		static const TCHAR* const Fields[] = {TEXT("PinName"), TEXT("PinFriendlyName"), TEXT("PinToolTip"), TEXT("DefaultValue"), TEXT("AutogeneratedDefaultValue"),
			TEXT("DefaultTextValue"), TEXT("PersistentGuid"), TEXT("bHidden"), TEXT("bNotConnectable"), TEXT("bDefaultValueIsReadOnly"),
			TEXT("bDefaultValueIsIgnored"), TEXT("bAdvancedView"), TEXT("bOrphanedPin")};
		for (const TCHAR* Field : Fields)
		{
			if (Name == Field)
			{
				return true;
			}
		}
		return false;
	}

	/**
	 * The "Pin (...)" record of the current form that says what a pin of the older form says. A line it has no field
	 * for (a member of the pin type or a line the pin record does not know, an indexed line other than a link) is left
	 * out, with a warning naming the node, the pin and the line.
	 */
	FString LegacyPinRecord(const UEdGraphNode& Node, const FLegacyPin& Pin, const FLegacyPinIds& PinIds)
	{
		FString Record = TEXT("Pin (PinId=") + Pin.PinId.ToString(EGuidFormats::Digits) + TEXT(",");
		FString Links;
		for (const UE::T3D::FPropertyLine& Line : Pin.Properties)
		{
			FString Name;
			int32 Index;
			SplitPropertyKey(Line.Name, Name, Index);
			const FString Value = Line.Value.TrimStartAndEnd();
			if (Name == TEXT("PinType"))
			{
				for (const UE::T3D::FField& Field : UE::T3D::ReadFields(Value))
				{
					const bool bTrue = Field.Value.Equals(TEXT("True"), ESearchCase::IgnoreCase);
					const TCHAR* Container = Field.Key == TEXT("bIsArray") ? TEXT("Array") : Field.Key == TEXT("bIsSet") ? TEXT("Set") : Field.Key == TEXT("bIsMap") ? TEXT("Map") : nullptr;
					if (Container)
					{
						Record += bTrue ? FString(TEXT("PinType.ContainerType=")) + Container + TEXT(",") : FString();
					}
					else if (FEdGraphPinType::StaticStruct()->FindPropertyByName(FName(*Field.Key, FNAME_Find)))
					{
						Record += TEXT("PinType.") + Field.Key + TEXT("=") + Field.Value + TEXT(",");
					}
					else
					{
						UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s: the older pin type field '%s' of pin %s is not read"), *Node.GetName(), *Field.Key, *Pin.ObjectName);
					}
				}
			}
			else if (Name == TEXT("LinkedTo"))
			{
				FString NodeName;
				FString PinName;
				SplitLegacyPinReference(Value, NodeName, PinName);
				const FGuid* LinkedId = PinIds.Find({NodeName, PinName});
				Links += NodeName + TEXT(" ") + (LinkedId ? *LinkedId : FGuid()).ToString(EGuidFormats::Digits) + TEXT(",");
			}
			else if (Name == TEXT("Direction") || Name == TEXT("DefaultObject"))
			{
				Record += Name + TEXT("=") + UE::T3D::Quote(UE::T3D::Unquote(Value)) + TEXT(",");
			}
			else if (Index == INDEX_NONE && IsLegacyPinFieldReadAsIs(Name))
			{
				Record += Name + TEXT("=") + Value + TEXT(",");
			}
			else if (Name == TEXT("PinId"))
			{
				continue;
			}
			else
			{
				UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s: the older pin line '%s' of pin %s is not read"), *Node.GetName(), *Line.Name, *Pin.ObjectName);
			}
		}
		if (!Links.IsEmpty())
		{
			Record += TEXT("LinkedTo=(") + Links + TEXT("),");
		}
		return Record + TEXT(")");
	}

	/** Gives each node the pins its text wrote in the older form; their links wait with the others' until every pin exists. */
	void ImportLegacyPins(const TArray<TPair<UEdGraphNode*, const FObjectBlock*>>& Nodes)
	{
		TArray<TArray<FLegacyPin>> PinsOfNodes;
		FLegacyPinIds PinIds;
		for (const TPair<UEdGraphNode*, const FObjectBlock*>& Pair : Nodes)
		{
			TArray<FLegacyPin>& Pins = PinsOfNodes.Add_GetRef(CollectLegacyPins(*Pair.Value));
			for (const FLegacyPin& Pin : Pins)
			{
				PinIds.Add({Pair.Key->GetName(), Pin.ObjectName}, Pin.PinId);
			}
		}
		FPasteErrors Errors;
		for (int32 Index = 0; Index < Nodes.Num(); ++Index)
		{
			FString Custom;
			for (const FLegacyPin& Pin : PinsOfNodes[Index])
			{
				Custom += TEXT("CustomProperties ") + LegacyPinRecord(*Nodes[Index].Key, Pin, PinIds) + TEXT("\n");
			}
			if (!Custom.IsEmpty())
			{
				Nodes[Index].Key->ImportCustomProperties(*Custom, &Errors);
				Errors.WarnAndReset(*Nodes[Index].Key, TEXT("a pin field"));
			}
		}
	}

	/** Takes a refused node's links to the other pasted nodes away, both ends; returns how many links went. */
	int32 UnlinkRefusedNode(UEdGraphNode* Node)
	{
		int32 NumLinks = 0;
		for (UEdGraphPin* Pin : Node->Pins)
		{
			for (UEdGraphPin* Linked : Pin->LinkedTo)
			{
				Linked->LinkedTo.Remove(Pin);
				++NumLinks;
			}
			Pin->LinkedTo.Reset();
		}
		return NumLinks;
	}
}

void FEdGraphUtilities::ExportNodesToText(TSet<UObject*> NodesToExport, FString& ExportedText)
{
	ExportedText.Reset();
	FNodeTextWriter Writer(ExportedText);
	for (UObject* Object : NodesToExport)
	{
		if (Object && !Object->HasAnyFlags(RF_MirroredGarbage))
		{
			Writer.ExportObject(Object);
		}
	}
}

void FEdGraphUtilities::ImportNodesFromText(UEdGraph* DestinationGraph, const FString& TextToImport, TSet<UEdGraphNode*>& ImportedNodeSet)
{
	int32 NumSkippedBlocks = 0;
	ImportNodesFromText(DestinationGraph, TextToImport, ImportedNodeSet, NumSkippedBlocks);
}

void FEdGraphUtilities::ImportNodesFromText(UEdGraph* DestinationGraph, const FString& TextToImport, TSet<UEdGraphNode*>& ImportedNodeSet, int32& OutNumSkippedBlocks)
{
	check(DestinationGraph);
	OutNumSkippedBlocks = 0;
	const TArray<FObjectBlock> Blocks = UE::T3D::ReadBlocks(TextToImport);

	// The nodes are made in a graph of their own first, under the names the text gives them, so that the links
	// the text names by node name find the pasted nodes and never nodes of the destination that share a name.
	UEdGraph* ImportGraph = NewObject<UEdGraph>(GetTransientPackageAsObject(), DestinationGraph->GetClass(), NAME_None, RF_Transient);
	ImportGraph->Schema = DestinationGraph->Schema;
	TArray<TPair<UEdGraphNode*, const FObjectBlock*>> Nodes;
	FMadeObjects Made;
	for (const FObjectBlock& Block : Blocks)
	{
		UClass* Class = ResolveNodeClass(Block, DestinationGraph);
		if (!Class)
		{
			++OutNumSkippedBlocks;
			continue;
		}
		UEdGraphNode* Node = NewObject<UEdGraphNode>(ImportGraph, Class, ChooseName(ImportGraph, Class, Block.ObjectName), RF_Transactional);
		ImportGraph->Nodes.Add(Node);
		Nodes.Add({Node, &Block});
		MakeSubObjects(Node, Block, Made);
	}
	FPathRedirect Redirect;
	for (const TPair<UEdGraphNode*, const FObjectBlock*>& Pair : Nodes)
	{
		const FString OldRoot = ObjectPathOfExportPath(Pair.Value->ExportPath);
		if (!OldRoot.IsEmpty())
		{
			Redirect.Roots.Add(OldRoot, Pair.Key->GetPathName());
		}
		FPathRedirect::FNamedRoot NamedRoot{Pair.Key->GetPathName(), {}};
		for (const FObjectBlock& SubBlock : Pair.Value->SubObjects)
		{
			if (!SubBlock.ClassName.IsEmpty())
			{
				NamedRoot.SubObjectNames.Add(SubBlock.ObjectName);
			}
		}
		if (!NamedRoot.SubObjectNames.IsEmpty() && !Redirect.NamedRoots.Contains(Pair.Value->ObjectName))
		{
			Redirect.NamedRoots.Add(Pair.Value->ObjectName, MoveTemp(NamedRoot));
		}
	}
	for (const TPair<UEdGraphNode*, const FObjectBlock*>& Pair : Nodes)
	{
		ForEachBlockObject(Pair.Key, *Pair.Value, Made, [&Redirect](UObject* Object, const FObjectBlock& Block) { ImportProperties(Object, Block, Redirect); });
	}
	ImportLegacyPins(Nodes);
	// Every pasted pin exists now: the links the records name among the pasted nodes are made, the others dropped.
	int32 NumDroppedLinks = UEdGraphPin::ResolveAllPinReferencesCountingDropped();

	// The nodes move into the destination in text order, each asked first whether it may: as in the editor, a node
	// sees the ones pasted before it (a second copy of an event in one text is refused too). A refused node goes in as
	// the schema's substitute for it, with its pins and links; one the schema has none for is left out.
	DestinationGraph->Modify();
	TArray<UEdGraphNode*> Pasted;
	FObjectInstancingGraph InstanceGraph;
	TSet<FName> ExtraNamesInUse;
	for (const TPair<UEdGraphNode*, const FObjectBlock*>& Pair : Nodes)
	{
		UEdGraphNode* Node = Pair.Key;
		if (!Node->CanPasteHere(DestinationGraph))
		{
			const FString RefusedName = Node->GetName();
			UEdGraphNode* Substitute = DestinationGraph->GetSchema()->CreateSubstituteNode(Node, DestinationGraph, &InstanceGraph, ExtraNamesInUse);
			if (!Substitute)
			{
				UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s (%s) cannot be pasted into graph %s and is skipped"), *RefusedName, *Node->GetClass()->GetPathName(),
					*DestinationGraph->GetName());
				++OutNumSkippedBlocks;
				NumDroppedLinks += UnlinkRefusedNode(Node);
				continue;
			}
			// The refused node, left with no pins, is thrown away with the import graph below.
			UE_LOG(LogEdGraph, Warning, TEXT("Paste: %s (%s) cannot be pasted into graph %s and is substituted by a %s"), *RefusedName, *Node->GetClass()->GetPathName(),
				*DestinationGraph->GetName(), *Substitute->GetClass()->GetPathName());
			Node = Substitute;
		}
		const FName Name = ChooseName(DestinationGraph, Node->GetClass(), Node->GetName());
		Node->Rename(*Name.ToString(), DestinationGraph, REN_DontCreateRedirectors | REN_NonTransactional);
		DestinationGraph->AddNode(Node, false, false);
		ImportedNodeSet.Add(Node);
		Pasted.Add(Node);
	}
	if (NumDroppedLinks > 0)
	{
		UE_LOG(LogEdGraph, Log, TEXT("Paste into %s: %d links to pins outside the pasted nodes were dropped"), *DestinationGraph->GetName(), NumDroppedLinks);
	}
	for (const TObjectPtr<UEdGraphNode>& Node : ImportGraph->Nodes)
	{
		if (Node && Node->GetOuter() == ImportGraph)
		{
			Node->MarkAsGarbage();
		}
	}
	ImportGraph->Nodes.Reset();
	ImportGraph->MarkAsGarbage();

	// As the editor does once the nodes are in place: each may fix up what it copied, then makes its pins again
	// from its settings, keeping the pins' ids, links and values. A node may take itself out again (a transition
	// without its states); as in the editor it stays in the set of imported nodes, out of the graph.
	for (UEdGraphNode* Node : Pasted)
	{
		Node->PostPasteNode();
		if (DestinationGraph->Nodes.Contains(Node))
		{
			Node->ReconstructNode();
		}
	}
}
