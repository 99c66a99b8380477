/*
 * Tests how the source code access module picks its current accessor. The single test opens the
 * module by name, creates recording accessors whose lifetimes decide when they are available, and
 * switches between them with SetAccessor. Its steps share one module instance, so each expectation
 * depends on the selections and scopes before it.
 */
#include "CoreMinimal.h"
#include "ISourceCodeAccessModule.h"
#include "ISourceCodeAccessor.h"
#include "Modules/ModuleManager.h"
#include "RecordingSourceCodeAccessor.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	ISourceCodeAccessModule& SourceCodeAccess()
	{
		// Nothing of the test program calls into the module's library, so it is opened by name, as the editor does.
		FModuleManager::Get().SetBinariesDirectory(TEXT(ORLIX_BINARIES_DIR));
		return FModuleManager::LoadModuleChecked<ISourceCodeAccessModule>(TEXT("SourceCodeAccess"));
	}
}

TEST(SourceCodeAccessModuleTest, TheCurrentAccessorIsChosenByNameAmongTheRegisteredOnes)
{
	ISourceCodeAccessModule& Module = SourceCodeAccess();
	EXPECT_FALSE(Module.CanAccessSourceCode()) << "nothing chosen yet";
	EXPECT_FALSE(Module.GetAccessor().OpenSourceFiles({TEXT("/tmp/a.txt")})) << "the default accessor opens nothing";

	FRecordingSourceCodeAccessor Code(TEXT("VisualStudioCode"), TEXT("Visual Studio Code"));
	{
		// The inner scope ends Rider's lifetime while Code still lives, so the current accessor
		// can vanish with another one left.
		FRecordingSourceCodeAccessor Rider(TEXT("Rider"), TEXT("JetBrains Rider"), false);
		Module.SetAccessor(TEXT("visualstudiocode"));
		EXPECT_EQ(&Module.GetAccessor(), &Code) << "names compare without regard to case";
		EXPECT_TRUE(Module.CanAccessSourceCode());
		Module.SetAccessor(TEXT("Rider"));
		EXPECT_EQ(&Module.GetAccessor(), &Rider);
		EXPECT_FALSE(Module.CanAccessSourceCode()) << "the accessor answers for itself";
	}
	// Compares by name, not address, because Rider no longer exists here.
	EXPECT_NE(Module.GetAccessor().GetFName(), FName(TEXT("Rider"))) << "an accessor that unregisters stops being current";
	EXPECT_FALSE(Module.CanAccessSourceCode());

	// Code was not picked automatically when Rider left; it has to be selected again.
	Module.SetAccessor(TEXT("VisualStudioCode"));
	ASSERT_TRUE(Module.GetAccessor().OpenSourceFiles({TEXT("/tmp/plan.md")}));
	EXPECT_EQ(Code.OpenedFiles, TArray<FString>{TEXT("/tmp/plan.md")});
	Module.SetAccessor(TEXT("Xcode"));
	EXPECT_NE(&Module.GetAccessor(), &Code) << "an unknown name selects the default accessor";
	EXPECT_FALSE(Module.CanAccessSourceCode());
}
