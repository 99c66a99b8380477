// The saved form of a package: one readable text file per package, in the shape of the engine's T3D text.
//
//     Begin Package Name="/Game/BP_Hero" Version=1
//        Asset Name="BP_Hero" Class=/Script/Engine.Blueprint
//        AssetTag Asset="BP_Hero" Name="ParentClass" Value="/Script/CoreUObject.Class'/Script/Engine.Character'"
//        Import Package="/Script/Engine"
//     Begin Object Class=/Script/Engine.Blueprint Name="BP_Hero" Flags=Public|Standalone|Transactional
//        ParentClass="/Script/CoreUObject.Class'/Script/Engine.Character'"
//        FunctionGraphs(0)="/Script/Engine.EdGraph'/Game/BP_Hero.BP_Hero:Jump'"
//        Begin Object Class=/Script/Engine.EdGraph Name="Jump" Flags=Transactional
//           ...
//           CustomProperties Pin (PinId=...,PinName="then",...)
//        End Object
//     End Object
//     End Package
//
// The head (Asset, AssetTag and Import lines) is what the asset registry reads without loading anything.
// An object's block lists the properties that differ from its class defaults, then the lines its
// ExportCustomProperties writes, then the blocks of its subobjects. Loading reads the whole file before it
// makes anything, so a file that does not parse leaves nothing behind.

#include "CoreUObjectPrivate.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/ITransaction.h"
#include "Misc/PackageName.h"
#include "Serialization/Archive.h"
#include "Templates/Casts.h"
#include "Templates/UniquePtr.h"
#include "UObject/Package.h"
#include "UObject/PackageFileSummary.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include <algorithm>
#include <unordered_set>

using namespace UE::CoreUObject::Private;

namespace
{
	constexpr int32 PackageTextVersion = 1;
	constexpr int32 IndentWidth = 3;
	// Spaces for the indents, appended a run at a time.
	constexpr TCHAR IndentRun[] = TEXT("                                                ");
	constexpr int32 IndentRunLength = UE_ARRAY_COUNT(IndentRun) - 1;

	struct FSavedFlag
	{
		EObjectFlags Flag;
		const TCHAR* Name;
	};
	const FSavedFlag SavedFlags[] = {
		{RF_Public, TEXT("Public")},
		{RF_Standalone, TEXT("Standalone")},
		{RF_Transactional, TEXT("Transactional")},
		{RF_ArchetypeObject, TEXT("ArchetypeObject")},
		{RF_DefaultSubObject, TEXT("DefaultSubObject")},
		{RF_InheritableComponentTemplate, TEXT("InheritableComponentTemplate")},
	};

	bool IsSavable(const UObject* Object, const UPackage* Package)
	{
		return Object && Object->GetOutermost() == Package && Object != Package && !Object->HasAnyFlags(RF_MirroredGarbage)
			&& !Object->HasAnyFlags(RF_Transient | RF_ClassDefaultObject);
	}

	/** An archive that hands every object reference it is given to a function: what a saved object names. */
	class FReferenceHarvester final : public FArchive
	{
	public:
		explicit FReferenceHarvester(TFunctionRef<void(UObject*)> InReach) : Reach(InReach) { SetIsSaving(true); }

		FArchive& operator<<(UObject*& Value) override
		{
			Reach(Value);
			return *this;
		}

	private:
		TFunctionRef<void(UObject*)> Reach;
	};

	struct FHarvestCollector final : FReferenceCollector
	{
		TFunctionRef<void(UObject*)> Visit;
		explicit FHarvestCollector(TFunctionRef<void(UObject*)> InVisit) : Visit(InVisit) {}
		void HandleObjectReference(UObject*& Object) override { Visit(Object); }
	};

	/**
	 * The references Object's properties hold where they differ from Archetype's (every one without an archetype, or
	 * where the archetype's class lacks the property), apart from properties with any of SkippedFlags.
	 */
	void VisitReferencesBeyondArchetype(UObject* Object, const UObject* Archetype, EPropertyFlags SkippedFlags, const TFunctionRef<void(UObject*)>& Visit)
	{
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (It->HasAnyPropertyFlags(SkippedFlags) || !It->ContainsObjectReference())
			{
				continue;
			}
			const bool bHasDefault = Archetype && It->GetOwnerStruct() && Archetype->GetClass()->IsChildOf(It->GetOwnerStruct());
			for (int32 Index = 0; Index < It->ArrayDim; ++Index)
			{
				if (!bHasDefault || !It->Identical_InContainer(Object, Archetype, Index))
				{
					It->VisitObjectReferences(It->ContainerPtrToValuePtr<void>(Object, Index), Visit,
						EPropertyObjectReferenceType::Strong | EPropertyObjectReferenceType::Weak);
				}
			}
		}
	}

	/**
	 * The objects a saved class names beyond its own text: the types of its properties (a Blueprint variable's
	 * structure or enumeration) and what its default object and that object's subobjects hold that their archetypes
	 * do not. The engine writes the class and its default object whole, so every one of them is an import of the
	 * package; here the class's text holds its parent alone and the defaults stand in its Blueprint's lines, so they
	 * are reported separately.
	 */
	void HarvestClassReferences(UObject* Type, const TFunctionRef<void(UObject*)>& Visit)
	{
		ForEachTypeReference(Type, Visit);
		if (!Type->IsA(UClass::StaticClass()))
		{
			return;
		}
		const UClass* Class = static_cast<UClass*>(Type);
		UObject* Defaults = FObjectInternals::ClassDefaultObjectOf(Class);
		const UClass* Super = Class->GetSuperClass();
		const UObject* SuperDefaults = Super ? FObjectInternals::ClassDefaultObjectOf(Super) : nullptr;
		if (!Defaults)
		{
			return;
		}
		VisitReferencesBeyondArchetype(Defaults, SuperDefaults, CPF_Transient, Visit);
		// And the values of its default subobjects (an actor's components) that differ from their archetypes.
		ForEachObjectWithOuter(Defaults, [&Visit](UObject* Subobject) {
			const UObject* Archetype = Subobject->GetArchetype();
			const bool bCompare = Archetype && Archetype != Subobject && Subobject->IsA(Archetype->GetClass());
			VisitReferencesBeyondArchetype(Subobject, bCompare ? Archetype : nullptr, CPF_Transient | CPF_InstancedReference, Visit);
		}, false);
	}

	/**
	 * What a package saves (as a set: the writing asks of every object whether it is saved): without flags, the asset
	 * alone; with flags, every object of the package (at any depth) that has one of them. Then what those reference
	 * inside the package, and outers of those. Packages referred to outside it become the file's imports: every
	 * object a saved object's serialized form names (weak references and graph pins' types among them), as the
	 * engine's saver harvests them.
	 */
	std::unordered_set<const UObject*> HarvestObjects(UPackage* Package, UObject* Asset, EObjectFlags TopLevelFlags, TArray<FName>& OutImports)
	{
		std::unordered_set<const UObject*> Seen;
		TArray<UObject*> Work;
		auto ImportFrom = [&](const UPackage* Other) {
			if (Other && Other != Package && Other != GetTransientPackage())
			{
				OutImports.AddUnique(Other->GetFName());
			}
		};
		auto Import = [&](UObject* Object) { ImportFrom(Object ? Object->GetOutermost() : nullptr); };
		// Most references a package's objects hold are to objects already met (outers, siblings): those are let go
		// before their outers are climbed.
		auto Reach = [&](UObject* Object) {
			if (!Object || Seen.count(Object))
			{
				return;
			}
			if (const UPackage* Outermost = Object->GetOutermost(); Outermost != Package)
			{
				ImportFrom(Outermost);
				return;
			}
			if (IsSavable(Object, Package))
			{
				Seen.insert(Object);
				Work.Add(Object);
			}
		};
		if (TopLevelFlags == RF_NoFlags)
		{
			Reach(Asset);
		}
		else
		{
			ForEachObjectWithOuter(Package, [&Reach, TopLevelFlags](UObject* Object) {
				if (Object->HasAnyFlags(TopLevelFlags))
				{
					Reach(Object);
				}
			}, true, RF_Transient);
		}
		FReferenceHarvester Harvester(Reach);
		FHarvestCollector Collector(Reach);
		while (!Work.IsEmpty())
		{
			UObject* Object = Work.Pop();
			Reach(Object->GetOuter());
			Reach(Object->GetClass());
			Object->Serialize(Harvester);
			Object->AddReferencedObjects(Collector);
			if (Object->IsA(UStruct::StaticClass()))
			{
				HarvestClassReferences(Object, Import);
			}
		}
		return Seen;
	}

	/**
	 * The package text being written: kept whole, or handed to a drain in pieces of about 64 KB, each ending with a
	 * whole line. A save of a package of tens of megabytes then never holds its whole text, nor touches that much
	 * fresh memory for it, and each piece is read again (converted, written) while it is still in the cache.
	 */
	class FPackageTextOut
	{
	public:
		FPackageTextOut(FString& InText, const TFunction<void(const FString&)>& InDrain) : Text(InText), Drain(InDrain)
		{
			if (Drain)
			{
				Text.Reserve(DrainAt + DrainAt / 4);
			}
		}

		void AppendLine(int32 Depth, FStringView Line)
		{
			StartLine(Depth).Append(Line.GetData(), Line.Len());
			EndLine();
		}
		/**
		 * Indents a new line and gives the text to append it to in place (a value's text is written where it stands,
		 * not made apart and copied); EndLine ends it.
		 */
		FString& StartLine(int32 Depth)
		{
			// A graph's pins are lines several levels deep: their indent is appended whole, not a level at a time.
			for (int32 Width = Depth * IndentWidth; Width > 0; Width -= IndentRunLength)
			{
				Text.AppendChars(IndentRun, std::min(Width, IndentRunLength));
			}
			return Text;
		}
		void EndLine()
		{
			Text += TEXT('\n');
			if (Drain && Text.Len() >= DrainAt)
			{
				DrainText();
			}
		}
		void Append(const TCHAR* Piece) { Text += Piece; }
		/** Hands what is written to the drain, if there is one. */
		void DrainText()
		{
			if (Drain && !Text.IsEmpty())
			{
				Drain(Text);
				Text.Reset();
			}
		}

	private:
		static constexpr int32 DrainAt = 1 << 15;
		FString& Text;
		const TFunction<void(const FString&)>& Drain;
	};

	/** Starts the line of a property's value: "Name=", or "Name(Index)=" for an element. */
	FString& StartPropertyLine(FPackageTextOut& Out, int32 Depth, const FExportTextCache::FSavedProperty& Saved, int32 Index = INDEX_NONE)
	{
		FString& Line = Out.StartLine(Depth);
		Line += Saved.Name;
		if (Index != INDEX_NONE)
		{
			Line += TEXT('(');
			Line.AppendInt(Index);
			Line += TEXT(')');
		}
		Line += TEXT('=');
		return Line;
	}

	void ExportProperties(UObject* Object, int32 Depth, FExportTextCache& Cache, FPackageTextOut& Out)
	{
		UObject* Archetype = Object->GetArchetype();
		const bool bArchetypeFits = Archetype && Object->IsA(Archetype->GetClass());
		// Most objects' archetype is of their own class, which holds every property the loop meets.
		const bool bArchetypeOfOwnClass = bArchetypeFits && Archetype->GetClass() == Object->GetClass();
		for (const FExportTextCache::FSavedProperty& Saved : Cache.LayoutOf(Object->GetClass()).Properties)
		{
			if (Saved.bTransient || Saved.bDeprecated)
			{
				continue;
			}
			FProperty* Property = Saved.Property;
			const bool bHasDefault = bArchetypeFits && Saved.Owner && (bArchetypeOfOwnClass || Archetype->GetClass()->IsChildOf(Saved.Owner));
			if (Saved.Array)
			{
				if (bHasDefault && Property->Identical_InContainer(Object, Archetype))
				{
					continue;
				}
				FScriptArrayHelper Helper(Saved.Array, Property->ContainerPtrToValuePtr<void>(Object));
				if (Helper.Num() == 0)
				{
					StartPropertyLine(Out, Depth, Saved) += TEXT("()");
					Out.EndLine();
				}
				// "Name(Index)=Value": an element's text can run to kilobytes.
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					Saved.Array->Inner->ExportTextItem_Direct(StartPropertyLine(Out, Depth, Saved, Index), Helper.GetRawPtr(Index), nullptr, Object, PPF_Delimited);
					Out.EndLine();
				}
				continue;
			}
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				if (bHasDefault && Property->Identical_InContainer(Object, Archetype, Index))
				{
					continue;
				}
				FString& Line = StartPropertyLine(Out, Depth, Saved, Property->ArrayDim > 1 ? Index : INDEX_NONE);
				if (!AppendPlainNumberText(Line, Property, Property->ContainerPtrToValuePtr<void>(Object, Index)))
				{
					Property->ExportTextItem_Direct(Line, Property->ContainerPtrToValuePtr<void>(Object, Index), nullptr, Object, PPF_Delimited);
				}
				Out.EndLine();
			}
		}
	}

	/**
	 * Where an object's ExportCustomProperties writes: each line that is not empty goes into the package text as it
	 * comes, without the white space around it, read in place from what was logged. A node's custom lines (its pins)
	 * are most of a graph's text, and gathering them in a string of their own first cost as much as writing them.
	 * A line may be logged in parts: the part before its break waits in Pending.
	 */
	class FCustomLinesOut : public FOutputDevice
	{
	public:
		FCustomLinesOut(int32 InDepth, FPackageTextOut& InOut) : Depth(InDepth), Out(InOut) {}

		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			// One pass finds the breaks and the end: the units above '\r' are passed over four to a step with one test
			// each (a unit is read only after the ones before it passed, so the end is never read past).
			const TCHAR* LineStart = V;
			const TCHAR* Cursor = V;
			for (;; ++Cursor)
			{
				while (Cursor[0] > '\r' && Cursor[1] > '\r' && Cursor[2] > '\r' && Cursor[3] > '\r')
				{
					Cursor += 4;
				}
				while (*Cursor > '\r')
				{
					++Cursor;
				}
				if (!*Cursor)
				{
					break;
				}
				if (*Cursor == '\n' || *Cursor == '\r')
				{
					if (Pending.IsEmpty())
					{
						AppendLine(LineStart, static_cast<int32>(Cursor - LineStart));
					}
					else
					{
						Pending.AppendChars(LineStart, static_cast<int32>(Cursor - LineStart));
						AppendLine(*Pending, Pending.Len());
						Pending.Reset();
					}
					LineStart = Cursor + 1;
				}
			}
			Pending.AppendChars(LineStart, static_cast<int32>(Cursor - LineStart));
		}
		/** Writes the part left after the last line break, as the last line. */
		void Finish()
		{
			AppendLine(*Pending, Pending.Len());
			Pending.Reset();
		}

	private:
		/** Writes the line of Count units at Data without the white space around it, if anything is left. */
		void AppendLine(const TCHAR* Data, int32 Count)
		{
			int32 First = 0;
			int32 End = Count;
			while (First < End && FChar::IsWhitespace(Data[First]))
			{
				++First;
			}
			while (End > First && FChar::IsWhitespace(Data[End - 1]))
			{
				--End;
			}
			if (End > First)
			{
				Out.AppendLine(Depth, FStringView(Data + First, End - First));
			}
		}

		int32 Depth;
		FPackageTextOut& Out;
		FString Pending;
	};

	void ExportObject(UObject* Object, int32 Depth, const std::unordered_set<const UObject*>& SavedSet, FExportTextCache& Cache, FPackageTextOut& Out)
	{
		FString& Begin = Out.StartLine(Depth);
		Begin += TEXT("Begin Object Class=");
		FExportTextCache::AppendClassPathName(Begin, Object->GetClass());
		Begin += TEXT(" Name=\"");
		Object->GetFName().AppendString(Begin);
		Begin += TEXT('"');
		const TCHAR* FlagSeparator = TEXT(" Flags=");
		for (const FSavedFlag& Saved : SavedFlags)
		{
			if (Object->HasAnyFlags(Saved.Flag))
			{
				Begin += FlagSeparator;
				Begin += Saved.Name;
				FlagSeparator = TEXT("|");
			}
		}
		Out.EndLine();
		ExportProperties(Object, Depth + 1, Cache, Out);
		FCustomLinesOut Custom(Depth + 1, Out);
		Object->ExportCustomProperties(Custom, 0);
		Custom.Finish();
		for (UObject* Child : GetObjectsWithOuterDirect(Object))
		{
			if (SavedSet.count(Child))
			{
				ExportObject(Child, Depth + 1, SavedSet, Cache, Out);
			}
		}
		Out.AppendLine(Depth, TEXT("End Object"));
	}

	// --- Reading ------------------------------------------------------------------------------------------

	struct FPropertyLine
	{
		FString Key;
		int32 Index = INDEX_NONE;
		FString Value;
		int32 LineNumber = 0;
	};

	struct FPendingObject
	{
		FString ClassPath;
		FName Name;
		EObjectFlags Flags = RF_NoFlags;
		int32 Parent = INDEX_NONE;
		int32 LineNumber = 0;
		TArray<FPropertyLine> Properties;
		TArray<FString> CustomLines;
		UClass* Class = nullptr;
		UObject* Object = nullptr;
	};

	struct FHeadLine
	{
		FString Keyword;
		TMap<FString, FString> Attributes;
	};

	struct FParsedPackage
	{
		FString SavedName;
		TArray<FHeadLine> HeadLines;
		TArray<FPendingObject> Objects;
	};

	bool IsHeadLine(const FString& Line)
	{
		return Line.StartsWith(TEXT("Asset "), ESearchCase::CaseSensitive) || Line.StartsWith(TEXT("AssetTag "), ESearchCase::CaseSensitive)
			|| Line.StartsWith(TEXT("Import "), ESearchCase::CaseSensitive);
	}

	/** Reads Key=Value attributes of a Begin line; values may be quoted. */
	bool ParseAttributes(const FString& Text, TMap<FString, FString>& Out)
	{
		const TCHAR* Cursor = *Text;
		for (;;)
		{
			Cursor = SkipWhitespace(Cursor);
			if (!*Cursor)
			{
				return true;
			}
			const TCHAR* KeyStart = Cursor;
			while (*Cursor && *Cursor != '=' && !FChar::IsWhitespace(*Cursor))
			{
				++Cursor;
			}
			if (*Cursor != '=')
			{
				return false;
			}
			const FString Key(static_cast<int32>(Cursor - KeyStart), KeyStart);
			++Cursor;
			FString Value;
			if (*Cursor == '"')
			{
				Cursor = ReadQuotedString(Cursor, Value);
				if (!Cursor)
				{
					return false;
				}
			}
			else
			{
				const TCHAR* ValueStart = Cursor;
				while (*Cursor && !FChar::IsWhitespace(*Cursor))
				{
					++Cursor;
				}
				Value = FString(static_cast<int32>(Cursor - ValueStart), ValueStart);
			}
			Out.Add(Key, Value);
		}
	}

	/**
	 * Names of saved objects: no path separators, quotes or line breaks. (The editor names some inner objects with
	 * spaces and other punctuation, such as a state's graph "Run Fast", so only what breaks a path is refused.)
	 */
	bool IsValidObjectName(const FString& Name)
	{
		static const TCHAR* const Invalid = TEXT("\"'/.:\n\r\t");
		if (Name.IsEmpty() || Name.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			return false;
		}
		for (const TCHAR Ch : Name)
		{
			if (FCString::Strchr(Invalid, Ch))
			{
				return false;
			}
		}
		return true;
	}

	bool ParseFlags(const FString& Text, EObjectFlags& OutFlags)
	{
		TArray<FString> Names;
		Text.ParseIntoArray(Names, TEXT("|"));
		for (const FString& Name : Names)
		{
			const FSavedFlag* Found = nullptr;
			for (const FSavedFlag& Saved : SavedFlags)
			{
				if (Name.Equals(Saved.Name, ESearchCase::IgnoreCase))
				{
					Found = &Saved;
				}
			}
			if (!Found)
			{
				return false;
			}
			OutFlags |= Found->Flag;
		}
		return true;
	}

	/** "Key=Value" or "Key(Index)=Value". */
	bool ParsePropertyLine(const FString& Line, FPropertyLine& Out)
	{
		int32 Equals;
		if (!Line.FindChar('=', Equals) || Equals == 0)
		{
			return false;
		}
		FString Key = Line.Left(Equals).TrimStartAndEnd();
		Out.Value = Line.RightChop(Equals + 1).TrimStartAndEnd();
		int32 Open;
		if (Key.EndsWith(TEXT(")")) && Key.FindChar('(', Open))
		{
			const FString IndexText = Key.Mid(Open + 1, Key.Len() - Open - 2);
			if (IndexText.IsEmpty() || !IndexText.IsNumeric() || IndexText.Contains(TEXT(".")) || IndexText.StartsWith(TEXT("-")))
			{
				return false;
			}
			Out.Index = FCString::Atoi(*IndexText);
			Key = Key.Left(Open);
		}
		Out.Key = MoveTemp(Key);
		return !Out.Key.IsEmpty();
	}

	bool ParsePackageText(const FString& Text, FParsedPackage& Out, FString& OutError, int32& OutLine)
	{
		TArray<FString> Lines;
		Text.ParseIntoArray(Lines, TEXT("\n"), false);
		TArray<int32> Stack;
		bool bInPackage = false;
		bool bEnded = false;
		for (int32 LineIndex = 0; LineIndex < Lines.Num(); ++LineIndex)
		{
			OutLine = LineIndex + 1;
			const FString Line = Lines[LineIndex].TrimStartAndEnd();
			if (Line.IsEmpty())
			{
				continue;
			}
			if (bEnded)
			{
				OutError = TEXT("text after End Package");
				return false;
			}
			if (!bInPackage)
			{
				TMap<FString, FString> Attributes;
				if (!Line.StartsWith(TEXT("Begin Package"), ESearchCase::CaseSensitive) || !ParseAttributes(Line.RightChop(13), Attributes)
					|| !Attributes.Contains(TEXT("Name")))
				{
					OutError = TEXT("the file does not start with a Begin Package line");
					return false;
				}
				if (FCString::Atoi(*Attributes.FindRef(TEXT("Version"))) != PackageTextVersion)
				{
					OutError = TEXT("unknown package text version");
					return false;
				}
				Out.SavedName = Attributes.FindRef(TEXT("Name"));
				bInPackage = true;
				continue;
			}
			if (Stack.IsEmpty() && Out.Objects.IsEmpty() && IsHeadLine(Line))
			{
				TMap<FString, FString> Attributes;
				int32 Space;
				Line.FindChar(' ', Space);
				if (!ParseAttributes(Line.RightChop(Space + 1), Attributes))
				{
					OutError = TEXT("a head line with bad attributes");
					return false;
				}
				Out.HeadLines.Add({Line.Left(Space), MoveTemp(Attributes)});
				continue;
			}
			if (Line.StartsWith(TEXT("Begin Object"), ESearchCase::CaseSensitive))
			{
				TMap<FString, FString> Attributes;
				FPendingObject Pending;
				if (!ParseAttributes(Line.RightChop(12), Attributes) || !Attributes.Contains(TEXT("Class")) || !Attributes.Contains(TEXT("Name")))
				{
					OutError = TEXT("a Begin Object line needs Class= and Name=");
					return false;
				}
				const FString Name = Attributes.FindRef(TEXT("Name"));
				if (!IsValidObjectName(Name))
				{
					OutError = FString::Printf(TEXT("invalid object name '%s'"), *Name);
					return false;
				}
				if (const FString* FlagText = Attributes.Find(TEXT("Flags")); FlagText && !ParseFlags(*FlagText, Pending.Flags))
				{
					OutError = FString::Printf(TEXT("unknown object flags '%s'"), **FlagText);
					return false;
				}
				Pending.ClassPath = Attributes.FindRef(TEXT("Class"));
				Pending.Name = FName(*Name);
				Pending.Parent = Stack.IsEmpty() ? INDEX_NONE : Stack.Last();
				Pending.LineNumber = OutLine;
				for (const FPendingObject& Sibling : Out.Objects)
				{
					if (Sibling.Parent == Pending.Parent && Sibling.Name == Pending.Name)
					{
						OutError = FString::Printf(TEXT("two objects named '%s' in one outer"), *Name);
						return false;
					}
				}
				Stack.Add(Out.Objects.Add(MoveTemp(Pending)));
				continue;
			}
			if (Line.Equals(TEXT("End Object"), ESearchCase::CaseSensitive))
			{
				if (Stack.IsEmpty())
				{
					OutError = TEXT("End Object without Begin Object");
					return false;
				}
				Stack.Pop();
				continue;
			}
			if (Line.Equals(TEXT("End Package"), ESearchCase::CaseSensitive))
			{
				if (!Stack.IsEmpty())
				{
					OutError = TEXT("End Package inside an object");
					return false;
				}
				bEnded = true;
				continue;
			}
			if (Stack.IsEmpty())
			{
				OutError = TEXT("a property line outside any object");
				return false;
			}
			FPendingObject& Current = Out.Objects[Stack.Last()];
			if (Line.StartsWith(TEXT("CustomProperties "), ESearchCase::CaseSensitive))
			{
				Current.CustomLines.Add(Line);
				continue;
			}
			FPropertyLine Property;
			if (!ParsePropertyLine(Line, Property))
			{
				OutError = TEXT("a line that is neither a property nor a block");
				return false;
			}
			Property.LineNumber = OutLine;
			Current.Properties.Add(MoveTemp(Property));
		}
		if (!bEnded)
		{
			OutError = bInPackage ? TEXT("missing End Package") : TEXT("empty file");
			return false;
		}
		return true;
	}

	/** Names of packages being loaded, for reentrant loads; post-load work waits for the outermost load. */
	int32 GLoadDepth = 0;
	TArray<UObject*> GObjectsAwaitingPostLoad;
	TArray<UPackage*> GPackagesAwaitingPostLoad;

	void ImportPropertyLines(FPendingObject& Pending, const FString& Filename, const FString& OldPackageName, const FString& NewPackageName)
	{
		UObject* Object = Pending.Object;
		TArray<FProperty*> ResetArrays;
		for (const FPropertyLine& Line : Pending.Properties)
		{
			FString Value = Line.Value;
			if (OldPackageName != NewPackageName)
			{
				Value.ReplaceInline(*(OldPackageName + TEXT(".")), *(NewPackageName + TEXT(".")), ESearchCase::CaseSensitive);
			}
			FProperty* Property = Object->GetClass()->FindPropertyByName(FName(*Line.Key, FNAME_Find));
			if (!Property)
			{
				UE_LOG(LogLinker, Warning, TEXT("%s(%d): %s has no property '%s'; line skipped"), *Filename, Line.LineNumber, *Object->GetClass()->GetName(), *Line.Key);
				continue;
			}
			void* Target = nullptr;
			FProperty* ImportProperty = Property;
			if (const FArrayProperty* Array = CastField<FArrayProperty>(Property); Array && Line.Index != INDEX_NONE && Property->ArrayDim == 1)
			{
				FScriptArrayHelper Helper(Array, Property->ContainerPtrToValuePtr<void>(Object));
				if (!ResetArrays.Contains(Property))
				{
					Helper.EmptyValues();
					ResetArrays.Add(Property);
				}
				if (Line.Index >= Helper.Num())
				{
					Helper.Resize(Line.Index + 1);
				}
				Target = Helper.GetRawPtr(Line.Index);
				ImportProperty = Array->Inner;
			}
			else if (Line.Index == INDEX_NONE || (Line.Index >= 0 && Line.Index < Property->ArrayDim))
			{
				Target = Property->ContainerPtrToValuePtr<void>(Object, Line.Index == INDEX_NONE ? 0 : Line.Index);
			}
			else
			{
				UE_LOG(LogLinker, Warning, TEXT("%s(%d): index %d is out of range for %s; line skipped"), *Filename, Line.LineNumber, Line.Index, *Line.Key);
				continue;
			}
			if (!ImportProperty->ImportText_Direct(*Value, Target, Object, PPF_Delimited, GLog))
			{
				UE_LOG(LogLinker, Warning, TEXT("%s(%d): invalid value for %s.%s; line skipped"), *Filename, Line.LineNumber, *Object->GetName(), *Line.Key);
			}
		}
	}

	/** Copies the values of Object's archetype into it when that archetype is an object of its own, not a class default. */
	void InitFromObjectArchetype(UObject* Object)
	{
		const UObject* Archetype = Object->GetArchetype();
		if (!Archetype || Archetype->HasAnyFlags(RF_ClassDefaultObject) || !Object->IsA(Archetype->GetClass()))
		{
			return;
		}
		for (TFieldIterator<FProperty> It(Archetype->GetClass()); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_InstancedReference))
			{
				It->CopyCompleteValue_InContainer(Object, Archetype);
			}
		}
	}

	/** Finds the classes of a parsed package's objects; on a class that cannot be found nothing has been made yet. */
	bool ResolveClasses(FParsedPackage& Parsed, FString& OutError, int32& OutLine)
	{
		for (FPendingObject& Pending : Parsed.Objects)
		{
			Pending.Class = Cast<UClass>(StaticFindObject(UClass::StaticClass(), nullptr, *Pending.ClassPath));
			if (!Pending.Class && Pending.ClassPath.StartsWith(TEXT("/")) && !FPackageName::IsScriptPackage(Pending.ClassPath))
			{
				Pending.Class = StaticLoadClass(UObject::StaticClass(), nullptr, *Pending.ClassPath);
			}
			if (!Pending.Class || (Pending.Class->HasAnyClassFlags(CLASS_Abstract) && !Pending.Class->IsChildOf(UClass::StaticClass())))
			{
				OutLine = Pending.LineNumber;
				OutError = FString::Printf(TEXT("unknown or abstract class '%s'"), *Pending.ClassPath);
				return false;
			}
		}
		return true;
	}

	/** Packages whose objects the loads under way are making and reading. */
	TArray<const UPackage*> GPackagesBeingRead;

	/** Post-loads what a package read within the load under way still waits for: inner objects first, as its end would. */
	void PostLoadReadPackage(const UPackage* Package)
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, true);
		TArray<TArray<UObject*>> ByDepth;
		for (UObject* Object : Objects)
		{
			if (!Object->HasAnyFlags(RF_NeedPostLoad))
			{
				continue;
			}
			int32 Depth = 0;
			for (const UObject* Outer = Object->GetOuter(); Outer && Outer != Package; Outer = Outer->GetOuter())
			{
				++Depth;
			}
			if (ByDepth.Num() <= Depth)
			{
				ByDepth.SetNum(Depth + 1);
			}
			ByDepth[Depth].Add(Object);
		}
		for (int32 Depth = ByDepth.Num() - 1; Depth >= 0; --Depth)
		{
			for (UObject* Object : ByDepth[Depth])
			{
				Object->ConditionalPostLoad();
			}
		}
	}

	/**
	 * Lays out the classes of a parsed package's objects before the objects are made. A class read from a package is
	 * laid out by its post-load (a Blueprint's class by its Blueprint's), which otherwise waits for the end of the
	 * outermost load, while the engine's loader links a class, after its super classes, before it makes an object of
	 * it. So a class read within the load under way is post-loaded now with its package, super classes first. A class
	 * whose package is still being read (a reference cycle) cannot be laid out yet: nothing is made of it.
	 */
	bool LayOutClasses(const FParsedPackage& Parsed, FString& OutError, int32& OutLine)
	{
		for (const FPendingObject& Pending : Parsed.Objects)
		{
			TArray<const UClass*> Waiting;
			for (const UClass* Class = Pending.Class; Class && Class->HasAnyFlags(RF_NeedPostLoad); Class = Class->GetSuperClass())
			{
				Waiting.Add(Class);
			}
			for (int32 Index = Waiting.Num() - 1; Index >= 0; --Index)
			{
				const UPackage* ClassPackage = Waiting[Index]->GetOutermost();
				if (GPackagesBeingRead.Contains(ClassPackage))
				{
					OutLine = Pending.LineNumber;
					OutError = FString::Printf(TEXT("class '%s' is still being loaded (a reference cycle)"), *Waiting[Index]->GetPathName());
					return false;
				}
				PostLoadReadPackage(ClassPackage);
			}
		}
		return true;
	}

	void ImportCustomLines(FPendingObject& Pending, const FString& SavedName, const FString& PackageName)
	{
		FString Custom = FString::Join(Pending.CustomLines, TEXT("\n"));
		if (SavedName != PackageName)
		{
			Custom.ReplaceInline(*(SavedName + TEXT(".")), *(PackageName + TEXT(".")), ESearchCase::CaseSensitive);
		}
		Pending.Object->ImportCustomProperties(*Custom, GWarn);
		Pending.CustomLines.Reset();
	}

	/**
	 * An object whose archetype (a super class's template of an inherited component) lies in another package that was
	 * still being read when the object's own was: the file holds the object's differences from that archetype, whose
	 * values are not all read yet. The object takes them, then its own lines, once that package has been read, as the
	 * engine's loader reads an archetype before the objects made from it.
	 */
	struct FObjectAwaitingArchetype
	{
		const UPackage* WaitsFor = nullptr;
		FPendingObject Pending;
		FString Filename;
		FString SavedName;
		FString PackageName;
	};
	TArray<FObjectAwaitingArchetype> GObjectsAwaitingArchetypes;

	/** The package Object's archetype waits for: the other package being read that holds it, or its own wait. */
	const UPackage* ArchetypeWait(const UObject* Object)
	{
		const UObject* Archetype = Object->GetArchetype();
		if (!Archetype || Archetype->HasAnyFlags(RF_ClassDefaultObject))
		{
			return nullptr;
		}
		for (const FObjectAwaitingArchetype& Waiting : GObjectsAwaitingArchetypes)
		{
			if (Waiting.Pending.Object == Archetype)
			{
				return Waiting.WaitsFor;
			}
		}
		const UPackage* Package = Archetype->GetOutermost();
		return Package != Object->GetOutermost() && GPackagesBeingRead.Contains(Package) ? Package : nullptr;
	}

	/** Reads the objects that waited for Package, which has now been read; one whose archetype waits on goes on waiting. */
	void ReadObjectsAwaiting(const UPackage* Package)
	{
		TArray<FObjectAwaitingArchetype> Ready;
		for (int32 Index = 0; Index < GObjectsAwaitingArchetypes.Num();)
		{
			if (GObjectsAwaitingArchetypes[Index].WaitsFor == Package)
			{
				Ready.Add(MoveTemp(GObjectsAwaitingArchetypes[Index]));
				GObjectsAwaitingArchetypes.RemoveAt(Index);
			}
			else
			{
				++Index;
			}
		}
		for (FObjectAwaitingArchetype& Waiting : Ready)
		{
			if (const UPackage* Next = ArchetypeWait(Waiting.Pending.Object))
			{
				Waiting.WaitsFor = Next;
				GObjectsAwaitingArchetypes.Add(MoveTemp(Waiting));
				continue;
			}
			InitFromObjectArchetype(Waiting.Pending.Object);
			ImportPropertyLines(Waiting.Pending, Waiting.Filename, Waiting.SavedName, Waiting.PackageName);
			if (!Waiting.Pending.CustomLines.IsEmpty())
			{
				ImportCustomLines(Waiting.Pending, Waiting.SavedName, Waiting.PackageName);
			}
		}
	}

	void FinishOutermostLoad()
	{
		// Inner objects first: a Blueprint's post-load expects its graphs post-loaded.
		TArray<UObject*> Objects = MoveTemp(GObjectsAwaitingPostLoad);
		TArray<UPackage*> Packages = MoveTemp(GPackagesAwaitingPostLoad);
		GObjectsAwaitingPostLoad.Reset();
		GPackagesAwaitingPostLoad.Reset();
		for (int32 Index = Objects.Num() - 1; Index >= 0; --Index)
		{
			Objects[Index]->ConditionalPostLoad();
		}
		for (UPackage* Package : Packages)
		{
			Package->SetDirtyFlag(false);
			for (UObject* Asset : Package->GetAssets())
			{
				FCoreUObjectDelegates::OnAssetLoaded.Broadcast(Asset);
			}
		}
	}
}

namespace UE::CoreUObject::Private
{
	bool ExportPackageToText(UPackage* Package, UObject* Asset, EObjectFlags TopLevelFlags, FString& OutText, FString& OutError,
		const TFunction<void(const FString&)>& Drain)
	{
		FExportTextCache Cache;
		TArray<FName> Imports;
		const std::unordered_set<const UObject*> SavedSet = HarvestObjects(Package, Asset, TopLevelFlags, Imports);
		if (SavedSet.empty())
		{
			OutError = TEXT("the package holds no object to save");
			return false;
		}
		// In name order: the order they were met in follows the object table, which a reload changes, and the same
		// package saved again must write the same file.
		Imports.Sort([](const FName& A, const FName& B) { return A.ToString().Compare(B.ToString(), ESearchCase::CaseSensitive) < 0; });
		OutText.Reset();
		FPackageTextOut Out(OutText, Drain);
		Out.Append(*FString::Printf(TEXT("Begin Package Name=\"%s\" Version=%d\n"), *Package->GetName(), PackageTextVersion));
		for (UObject* TopLevel : GetObjectsWithOuterDirect(Package))
		{
			if (!SavedSet.count(TopLevel) || !TopLevel->IsAsset())
			{
				continue;
			}
			Out.AppendLine(1, FString::Printf(TEXT("Asset Name=\"%s\" Class=%s"), *TopLevel->GetName(), *TopLevel->GetClass()->GetPathName()));
			TArray<UObject::FAssetRegistryTag> Tags;
			TopLevel->GetAssetRegistryTags(Tags);
			for (const UObject::FAssetRegistryTag& Tag : Tags)
			{
				FString Line = FString::Printf(TEXT("AssetTag Asset=\"%s\" Name=\"%s\" Value="), *TopLevel->GetName(), *Tag.Name.ToString());
				AppendQuoted(Line, Tag.Value);
				Out.AppendLine(1, Line);
			}
		}
		for (const FName& Import : Imports)
		{
			Out.AppendLine(1, FString::Printf(TEXT("Import Package=\"%s\""), *Import.ToString()));
		}
		for (UObject* TopLevel : GetObjectsWithOuterDirect(Package))
		{
			if (SavedSet.count(TopLevel))
			{
				ExportObject(TopLevel, 0, SavedSet, Cache, Out);
			}
		}
		Out.Append(TEXT("End Package\n"));
		Out.DrainText();
		return true;
	}

	/**
	 * Makes the objects of a package text in the package PackageName. From a file (Filename not empty) the package
	 * is new and clean; a copy (Filename empty) goes into the package that exists or is made under that name.
	 */
	UPackage* LoadPackageFromText(const FString& PackageName, const FString& Text, const FString& Filename)
	{
		const bool bFromFile = !Filename.IsEmpty();
		const FString Source = bFromFile ? Filename : FString(TEXT("copy"));
		FParsedPackage Parsed;
		FString Error;
		int32 ErrorLine = 0;
		if (!ParsePackageText(Text, Parsed, Error, ErrorLine) || !ResolveClasses(Parsed, Error, ErrorLine) || !LayOutClasses(Parsed, Error, ErrorLine))
		{
			UE_LOG(LogLinker, Error, TEXT("Failed to load package %s: %s (%s, line %d)"), *PackageName, *Error, *Source, ErrorLine);
			return nullptr;
		}
		// A class load above may have loaded this package through a reference cycle.
		if (UPackage* Existing = FindPackage(nullptr, *PackageName); Existing && bFromFile)
		{
			return Existing;
		}

		++GLoadDepth;
		ITransaction* SavedUndo = GUndo;
		GUndo = nullptr;
		UPackage* Package = CreatePackage(*PackageName);
		GPackagesBeingRead.Add(Package);
		if (bFromFile)
		{
			Package->ClearPackageFlags(PKG_NewlyCreated);
			Package->SetLoadedFilename(Filename);
		}
		for (FPendingObject& Pending : Parsed.Objects)
		{
			UObject* Outer = Pending.Parent == INDEX_NONE ? Package : Parsed.Objects[Pending.Parent].Object;
			// A constructor may already have made this object as a default subobject of its outer.
			UObject* Existing = FindObjectByOuterAndName(Outer, Pending.Name);
			if (Existing && Existing->GetClass() == Pending.Class)
			{
				Pending.Object = Existing;
				Existing->SetFlags(Pending.Flags);
			}
			else
			{
				if (Existing)
				{
					Existing->Rename(*MakeUniqueObjectName(Outer, Existing->GetClass()).ToString(), nullptr, REN_NonTransactional | REN_DoNotDirty);
				}
				Pending.Object = NewObject<UObject>(Outer, Pending.Class, Pending.Name, Pending.Flags);
			}
			Pending.Object->SetFlags(RF_WasLoaded | RF_NeedPostLoad);
			GObjectsAwaitingPostLoad.Add(Pending.Object);
		}
		// Classes saved in the package take their super classes first, so that references to them resolve as classes.
		for (FPendingObject& Pending : Parsed.Objects)
		{
			if (!Pending.CustomLines.IsEmpty() && Pending.Object->IsA(UStruct::StaticClass()))
			{
				ImportCustomLines(Pending, Parsed.SavedName, PackageName);
			}
		}
		// Once super classes are known, an object whose archetype is another object (an overridden inherited
		// component) starts from that object's values: the file holds only its differences.
		for (FPendingObject& Pending : Parsed.Objects)
		{
			if (const UPackage* Wait = ArchetypeWait(Pending.Object))
			{
				GObjectsAwaitingArchetypes.Add({Wait, Pending, Filename, Parsed.SavedName, PackageName});
				Pending.Properties.Reset();
				Pending.CustomLines.Reset();
				continue;
			}
			InitFromObjectArchetype(Pending.Object);
		}
		for (FPendingObject& Pending : Parsed.Objects)
		{
			ImportPropertyLines(Pending, Filename, Parsed.SavedName, PackageName);
		}
		for (FPendingObject& Pending : Parsed.Objects)
		{
			if (!Pending.CustomLines.IsEmpty())
			{
				ImportCustomLines(Pending, Parsed.SavedName, PackageName);
			}
		}
		Package->MarkAsFullyLoaded();
		GPackagesBeingRead.RemoveSingle(Package);
		ReadObjectsAwaiting(Package);
		GPackagesAwaitingPostLoad.Add(Package);
		GUndo = SavedUndo;
		if (--GLoadDepth == 0)
		{
			FinishOutermostLoad();
		}
		UE_LOG(LogLinker, Log, TEXT("Loaded %s from %s"), *PackageName, *Source);
		return Package;
	}

	UPackage* LoadPackageFromFile(const FString& PackageName, const FString& Filename)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *Filename))
		{
			UE_LOG(LogLinker, Error, TEXT("Failed to load package %s: cannot read %s"), *PackageName, *Filename);
			return nullptr;
		}
		return LoadPackageFromText(PackageName, Text, Filename);
	}
}

namespace
{
	bool IsIdentifierChar(TCHAR Ch)
	{
		return FChar::IsAlnum(Ch) || Ch == TEXT('_');
	}

	/**
	 * Renames the asset OldName to NewName in a package text: the top-level object lines and head lines that name
	 * it or its generated class ("<Name>_C"), and every path "<Package>.<Name>" (also "<Package>.<Name>_C").
	 */
	FString RenameAssetInPackageText(const FString& Text, const FString& PackageName, const FString& OldName, const FString& NewName)
	{
		const FString OldPath = PackageName + TEXT(".") + OldName;
		const FString NewPath = PackageName + TEXT(".") + NewName;
		TArray<FString> Lines;
		Text.ParseIntoArray(Lines, TEXT("\n"), false);
		for (FString& Line : Lines)
		{
			if (Line.StartsWith(TEXT("Begin Object "), ESearchCase::CaseSensitive))
			{
				Line.ReplaceInline(*FString::Printf(TEXT(" Name=\"%s\""), *OldName), *FString::Printf(TEXT(" Name=\"%s\""), *NewName), ESearchCase::CaseSensitive);
				Line.ReplaceInline(*FString::Printf(TEXT(" Name=\"%s_C\""), *OldName), *FString::Printf(TEXT(" Name=\"%s_C\""), *NewName), ESearchCase::CaseSensitive);
			}
			const FString Head = Line.TrimStart();
			if (Head.StartsWith(TEXT("Asset Name=\""), ESearchCase::CaseSensitive) || Head.StartsWith(TEXT("AssetTag Asset=\""), ESearchCase::CaseSensitive))
			{
				Line.ReplaceInline(*FString::Printf(TEXT("Asset Name=\"%s\""), *OldName), *FString::Printf(TEXT("Asset Name=\"%s\""), *NewName), ESearchCase::CaseSensitive);
				Line.ReplaceInline(*FString::Printf(TEXT("AssetTag Asset=\"%s\""), *OldName), *FString::Printf(TEXT("AssetTag Asset=\"%s\""), *NewName), ESearchCase::CaseSensitive);
			}
			FString Renamed;
			int32 From = 0;
			for (int32 Found = Line.Find(OldPath, ESearchCase::CaseSensitive); Found != INDEX_NONE;
				 Found = Line.Find(OldPath, ESearchCase::CaseSensitive, ESearchDir::FromStart, From))
			{
				const int32 End = Found + OldPath.Len();
				const bool bClassPath = Line.Mid(End, 2) == TEXT("_C") && (End + 2 >= Line.Len() || !IsIdentifierChar(Line[End + 2]));
				const bool bWholeName = End >= Line.Len() || !IsIdentifierChar(Line[End]);
				Renamed += Line.Mid(From, Found - From) + ((bWholeName || bClassPath) ? NewPath : OldPath);
				From = End;
			}
			Renamed += Line.Mid(From);
			Line = MoveTemp(Renamed);
		}
		return FString::Join(Lines, TEXT("\n"));
	}
}

UObject* StaticDuplicateObject(UObject const* SourceObject, UObject* DestOuter, const FName DestName)
{
	UObject* Source = const_cast<UObject*>(SourceObject);
	UPackage* DestPackage = Cast<UPackage>(DestOuter);
	if (!Source || !DestPackage || Source->GetOuter() != Source->GetOutermost())
	{
		UE_LOG(LogLinker, Warning, TEXT("DuplicateObject: only an asset directly in its package can be copied into a package"));
		return nullptr;
	}
	const FString NewName = DestName.IsNone() ? Source->GetName() : DestName.ToString();
	if (FindObjectByOuterAndName(DestPackage, FName(*NewName)))
	{
		UE_LOG(LogLinker, Warning, TEXT("DuplicateObject: %s already holds %s"), *DestPackage->GetName(), *NewName);
		return nullptr;
	}
	UPackage* SourcePackage = Source->GetOutermost();
	FString Text;
	FString Error;
	if (!ExportPackageToText(SourcePackage, Source, RF_Standalone, Text, Error, nullptr))
	{
		UE_LOG(LogLinker, Warning, TEXT("DuplicateObject: cannot copy %s: %s"), *Source->GetPathName(), *Error);
		return nullptr;
	}
	Text = RenameAssetInPackageText(Text, SourcePackage->GetName(), Source->GetName(), NewName);
	UPackage* Copy = LoadPackageFromText(DestPackage->GetName(), Text, FString());
	UObject* Result = Copy ? FindObjectByOuterAndName(Copy, FName(*NewName)) : nullptr;
	if (Result)
	{
		Copy->SetDirtyFlag(true);
	}
	return Result;
}

bool IsLoading()
{
	return GLoadDepth > 0;
}

namespace
{
	/**
	 * The length of the head of a package file's text: the bytes before the first line that begins an object or
	 * ends the package, or all of them when there is none.
	 */
	int32 FindHeadLength(const TArray<uint8>& Bytes, int32 Count)
	{
		int32 LineStart = 0;
		for (int32 Index = 0; Index <= Count; ++Index)
		{
			if (Index < Count && Bytes[Index] != '\n')
			{
				continue;
			}
			int32 First = LineStart;
			while (First < Index && (Bytes[First] == ' ' || Bytes[First] == '\t'))
			{
				++First;
			}
			for (const char* Marker : {"Begin Object", "End Package"})
			{
				const int32 After = First + FCStringAnsi::Strlen(Marker);
				const bool bWholeWord = After == Index || (After < Index && (Bytes[After] == ' ' || Bytes[After] == '\t' || Bytes[After] == '\r'));
				if (After <= Index && bWholeWord && FMemory::Memcmp(Bytes.GetData() + First, Marker, After - First) == 0)
				{
					return LineStart;
				}
			}
			LineStart = Index + 1;
		}
		return Count;
	}

	/**
	 * Reads the file in growing blocks until its head has ended (a line that begins an object or ends the package),
	 * so that a large package is not read whole for its summary. OutBytes holds what was read, OutHeadLength the
	 * head's length in it; false when the file cannot be read.
	 */
	bool ReadHead(const FString& Filename, TArray<uint8>& OutBytes, int32& OutHeadLength)
	{
		TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*Filename));
		const int64 Size = Reader ? Reader->TotalSize() : int64(INDEX_NONE);
		if (Size < 0 || Size > MAX_int32)
		{
			return false;
		}
		constexpr int64 FirstBlock = 64 * 1024;
		OutBytes.Reset();
		OutHeadLength = 0;
		while (OutBytes.Num() < Size)
		{
			const int32 Start = OutBytes.Num();
			const int32 Block = static_cast<int32>(FMath::Min<int64>(Size - Start, FMath::Max<int64>(FirstBlock, Start)));
			OutBytes.AddUninitialized(Block);
			Reader->Serialize(OutBytes.GetData() + Start, Block);
			if (Reader->IsError())
			{
				return false;
			}
			// Whole lines only: a line cut at the block's end is looked at once the next block completes it.
			int32 Complete = OutBytes.Num();
			while (OutBytes.Num() < Size && Complete > 0 && OutBytes[Complete - 1] != '\n')
			{
				--Complete;
			}
			OutHeadLength = FindHeadLength(OutBytes, Complete);
			if (OutHeadLength < Complete)
			{
				return true;
			}
		}
		return Reader->Close();
	}
}

bool ReadPackageFileSummary(const FString& Filename, FPackageFileSummary& OutSummary, FString& OutError)
{
	// Only the head is read, as the engine reads a package's summary without its exports: it is parsed as a package
	// without objects, so the head's own faults are found as a load finds them.
	TArray<uint8> Bytes;
	int32 HeadLength = 0;
	if (!ReadHead(Filename, Bytes, HeadLength))
	{
		OutError = TEXT("cannot read the file");
		return false;
	}
	FString Text;
	FFileHelper::BufferToString(Text, Bytes.GetData(), HeadLength);
	if (HeadLength < Bytes.Num())
	{
		Text += TEXT("\nEnd Package\n");
	}
	FParsedPackage Parsed;
	int32 Line = 0;
	if (!ParsePackageText(Text, Parsed, OutError, Line))
	{
		OutError += FString::Printf(TEXT(" (line %d)"), Line);
		return false;
	}
	OutSummary = FPackageFileSummary();
	OutSummary.SavedPackageName = Parsed.SavedName;
	for (const FHeadLine& Head : Parsed.HeadLines)
	{
		if (Head.Keyword == TEXT("Asset"))
		{
			OutSummary.Assets.Add({FName(*Head.Attributes.FindRef(TEXT("Name"))), Head.Attributes.FindRef(TEXT("Class")), {}});
		}
		else if (Head.Keyword == TEXT("AssetTag"))
		{
			const FName AssetName(*Head.Attributes.FindRef(TEXT("Asset")));
			if (FPackageFileSummary::FAsset* Asset = OutSummary.Assets.FindByPredicate([&](const FPackageFileSummary::FAsset& A) { return A.AssetName == AssetName; }))
			{
				Asset->Tags.Add({FName(*Head.Attributes.FindRef(TEXT("Name"))), Head.Attributes.FindRef(TEXT("Value"))});
			}
		}
		else
		{
			OutSummary.Imports.AddUnique(FName(*Head.Attributes.FindRef(TEXT("Package"))));
		}
	}
	return true;
}
