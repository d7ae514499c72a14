// The list of accounting inconsistencies as a window.
#include "startedmodule.h"

#include "session/tf_processarcontabilizacaoinconsistencia.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace korva;

namespace {

class InconsistencyList : public test::StartedModule
{
protected:
    void SetUp() override
    {
        StartedModule::SetUp();
        module::DBSync(handle);
    }
};

TEST_F(InconsistencyList, OpensWithItsDesignedClientArea)
{
    session::TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(885, 560)); // the tool bar lies inside it
}

} // namespace
