#include "tests/hostapp/cli/SiteOnServerFixture.h"

#include "hostapp/document/DeskFile.h"
#include "hostapp/document/ServerSites.h"
#include "hostapp/document/SiteDocument.h"

#include <QtCore/QCborMap>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace plotix {

namespace {

TEST_F(SiteOnServerTest, ANewSiteIsDescribed)
{
    create();
    EXPECT_TRUE(m_output.startsWith("There is a new site: 127.0.0.1:")) << m_output.toStdString();
    ASSERT_EQ(run({"store", "info", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("Tables           version 2\n")) << m_output.toStdString();
    EXPECT_TRUE(m_output.contains("\nAgents           0\n")) << m_output.toStdString();
}

/// As a user who may only read.
class LookerOnServerTest : public SiteOnServerTest {
protected:
    void SetUp() override
    {
        if (!ServerForTests::running().isOwn())
            GTEST_SKIP() << "the server is somebody else's";
        importWeather();
        create();
        copyThere();
        qputenv("PLOTIX_CLICKHOUSE_USER", "looker");
        qputenv("PLOTIX_CLICKHOUSE_PASSWORD", "look");
    }
    ~LookerOnServerTest() override
    {
        qunsetenv("PLOTIX_CLICKHOUSE_USER");
        qunsetenv("PLOTIX_CLICKHOUSE_PASSWORD");
    }
};

TEST_F(LookerOnServerTest, SeesWhatIsThere)
{
    EXPECT_EQ(exported(address), exported(site()));
}

TEST_F(LookerOnServerTest, ChangesNothing)
{
    const QByteArray before = exported(address);
    EXPECT_NE(run({"edit", address, "--rename", "Mine"}), 0);
    EXPECT_TRUE(m_error.contains("readonly")) << m_error.toStdString();
    EXPECT_NE(run({"import", path("data.csv"), "--site", address, "--agent", "Another"}), 0);
    EXPECT_TRUE(m_error.contains("readonly")) << m_error.toStdString();
    EXPECT_EQ(exported(address), before);
}

TEST_F(SiteOnServerTest, OneThatIsThereStays)
{
    importWeather();
    create();
    copyThere();
    create();
    EXPECT_TRUE(m_output.startsWith("There was a site already")) << m_output.toStdString();
    run({"store", "info", address});
    EXPECT_TRUE(m_output.contains("Agents           1\n")) << m_output.toStdString();
}

TEST_F(SiteOnServerTest, StatementsArePrintedInsteadOfCarriedOut)
{
    ASSERT_EQ(run({"store", "create", address, "--print"}), 0);
    EXPECT_TRUE(m_output.contains("CREATE TABLE IF NOT EXISTS `plotix`.`site")) << m_output.toStdString();
    expectFailure({"store", "info", address}, 1, "“plotix store create” makes one");
}

TEST_F(SiteOnServerTest, RemovingItWantsItsNameAgain)
{
    create();
    expectFailure({"store", "drop", address}, 1, "--yes-remove site");
    ASSERT_EQ(run({"store", "drop", address, "--yes-remove", address.section('/', -1)}), 0) << m_error.toStdString();
    expectFailure({"store", "info", address}, 1, "there is no site");
}

TEST_F(SiteOnServerTest, ASiteComesBackAsItWas)
{
    importMany(40'000);
    ASSERT_EQ(run({"edit", site(), "--limit", "Air < 0", "--limit-name", "Frost"}), 0) << m_error.toStdString();
    create();
    copyThere();
    EXPECT_TRUE(m_output.endsWith(" has 40000 records of 2 properties of 1 agent; all are the same.\n"))
        << m_output.toStdString();
    ASSERT_EQ(run({"copy", address, path("back.plotix")}), 0) << m_error.toStdString();
    EXPECT_EQ(exported(path("back.plotix")), exported(site()));
    EXPECT_EQ(SiteDocument::open(path("back.plotix"))->limits(), SiteDocument::open(site())->limits());
}

TEST_F(SiteOnServerTest, AnInterruptedCopyGoesOn)
{
    importMany(150'000);
    create();
    m_services.progress = [](double fraction) { return fraction == 0; };
    expectFailure({"copy", site(), address}, 1, "cancelled; the same command goes on");
    m_services.progress = {};
    copyThere();
    ASSERT_EQ(run({"copy", address, path("back.plotix")}), 0) << m_error.toStdString();
    EXPECT_EQ(exported(path("back.plotix")), exported(site()));
}

TEST_F(SiteOnServerTest, WhatCameSinceTheLastCopyIsAdded)
{
    importWeather();
    create();
    copyThere();
    importText("time,Air Temperature (°C)\n2015-01-03T00:00:00Z,7\n");
    copyThere();
    EXPECT_TRUE(m_output.contains("has 4 records of 2 properties of 1 agent, some of them copied before"))
        << m_output.toStdString();
}

TEST_F(SiteOnServerTest, ACopyThatIsNotTheSameIsNotPassedOffAsOne)
{
    importWeather();
    create();
    copyThere();
    importText("time,Air Temperature (°C)\n2014-12-01T00:00:00Z,7\n");
    expectFailure({"copy", site(), address}, 1, "are not the same in the copy");
}

TEST_F(SiteOnServerTest, AnotherSiteIsNotMixedIn)
{
    importWeather();
    create();
    copyThere();
    ASSERT_EQ(run({"import", write("other.csv", "time,Rain\n2015-01-01T00:00:00Z,1\n"), "--site", path("other.plotix"),
                   "--agent", "JFK"}),
              0);
    expectFailure({"copy", path("other.plotix"), address}, 1, "has another site");
}

TEST_F(SiteOnServerTest, AColumnThatChangedOnTheServerIsFound)
{
    if (!ServerForTests::running().isOwn())
        GTEST_SKIP() << "replicas would have the column from each other";
    importMany(5000);
    create();
    copyThere();
    const QString chunks = QStringLiteral("`plotix`.`%1_chunk`").arg(address.section('/', -1));
    tell("CREATE TABLE `plotix`.`kept` AS " + chunks);
    tell("INSERT INTO `plotix`.`kept` SELECT * FROM " + chunks);
    const QString columns =
        "agent, property, t0, t1, begin, end, n, chunk, version, batch, writers, upto, codec, valid";
    const QString rest = "count, minimum, maximum, sum, whole, runs";
    tell("DROP TABLE " + chunks);
    tell("CREATE TABLE " + chunks + " AS `plotix`.`kept`");
    tell(QStringLiteral(
             "INSERT INTO %1 (%2, data, %3) SELECT %2, concat(substring(data, 1, 20), 'x', substring(data, 22)), "
             "%3 FROM `plotix`.`kept`")
             .arg(chunks, columns, rest));
    tell("DROP TABLE `plotix`.`kept`");
    expectFailure({"copy", address, path("back.plotix")}, 1, "is not as it was stored");
    EXPECT_FALSE(QFile::exists(path("back.plotix")));
}

TEST_F(SiteOnServerTest, WhatLooksAtASiteTakesItsAddress)
{
    importMany(40'000);
    create();
    copyThere();
    EXPECT_EQ(exported(address), exported(site()));
    ASSERT_EQ(run({"verify", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("40000 records")) << m_output.toStdString();
    ASSERT_EQ(run({"open", address, "--screenshot", path("window.png")}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_services.opened.front().site.endsWith(".desk.plotix"));
}

TEST_F(SiteOnServerTest, RecordsAreImportedThereAndSeenFromAnotherDesk)
{
    create();
    ASSERT_EQ(run({"import", write("data.csv", "time,Air (°C)\n2015-01-01T00:00:00Z,1.5\n"), "--site", address,
                   "--agent", "EWR"}),
              0)
        << m_error.toStdString();
    goToAnotherDesk();
    ASSERT_EQ(run({"info", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("EWR: 1 record ")) << m_output.toStdString();
    EXPECT_TRUE(m_output.contains("Air (°C), air: 1 valid, 1.5 to 1.5")) << m_output.toStdString();
}

TEST_F(SiteOnServerTest, WhatOneDeskChangesAnotherHas)
{
    importWeather();
    create();
    copyThere();
    ASSERT_EQ(run({"edit", address, "--rename", "Newark", "--agent", "EWR"}), 0) << m_error.toStdString();
    ASSERT_EQ(run({"edit", address, "--limit", "Air Temperature < 0"}), 0) << m_error.toStdString();
    ASSERT_EQ(run({"edit", address, "--note", "2015-01-01", "Pump replaced"}), 0) << m_error.toStdString();
    ASSERT_EQ(run({"edit", address, "--remove", "--property", "Pressure", "--from", "2015-01-02"}), 0)
        << m_error.toStdString();
    goToAnotherDesk();
    const auto document = SiteDocument::open(deskFileOf(address));
    ASSERT_TRUE(document->agentNamed("Newark"));
    EXPECT_EQ(document->limits().size(), 1U);
    EXPECT_EQ(document->notes().front().text, "Pump replaced");
    EXPECT_EQ(document->records()->statistics(1, 2).valid, 2U);
}

TEST_F(SiteOnServerTest, UndoingOnOneDeskLeavesWhatAnotherSaidSince)
{
    importWeather();
    create();
    copyThere();
    ASSERT_EQ(run({"edit", address, "--note", "2015-01-01", "Pump replaced"}), 0) << m_error.toStdString();
    goToAnotherDesk();
    ASSERT_EQ(run({"edit", address, "--note", "2015-01-02", "Valve cleaned"}), 0) << m_error.toStdString();
    qputenv("PLOTIX_DATA_HOME", m_folder.path().toUtf8());
    run({"edit", address, "--undo"});
    EXPECT_EQ(SiteDocument::open(deskFileOf(address))->notes().size(), 2U) << m_error.toStdString();
}

TEST_F(SiteOnServerTest, CopyingAgainLeavesWhatADeskChanged)
{
    importWeather();
    create();
    copyThere();
    ASSERT_EQ(run({"edit", address, "--rename", "Newark", "--agent", "EWR"}), 0) << m_error.toStdString();
    importText("time,Air Temperature (°C)\n2015-01-03T00:00:00Z,7\n");
    copyThere();
    const auto document = SiteDocument::open(deskFileOf(address));
    EXPECT_TRUE(document->agentNamed("Newark"));
    EXPECT_EQ(document->records()->statistics(1, 1).valid, 3U);
}

TEST_F(SiteOnServerTest, ANumberIsNotGivenTwice)
{
    create();
    const QString rain = write("a.csv", "time,Rain\n2015-01-01T00:00:00Z,1\n");
    ASSERT_EQ(run({"import", rain, "--site", address, "--agent", "A"}), 0) << m_error.toStdString();
    ASSERT_EQ(run({"edit", address, "--delete", "--agent", "A"}), 0) << m_error.toStdString();
    goToAnotherDesk();
    ASSERT_EQ(run({"import", rain, "--site", address, "--agent", "B"}), 0) << m_error.toStdString();
    EXPECT_EQ(SiteDocument::open(deskFileOf(address))->agentNamed("B")->id(), 2);
}

TEST_F(SiteOnServerTest, TwoDesksThatAddPropertiesDoNotMeet)
{
    create();
    ASSERT_EQ(run({"import", write("a.csv", "time,Air\n2015-01-01T00:00:00Z,1\n"), "--site", address, "--agent", "A"}),
              0);
    goToAnotherDesk();
    ASSERT_EQ(run({"info", address}), 0);
    ASSERT_EQ(run({"import", write("b.csv", "time,Rain\n2015-01-01T00:00:00Z,2\n"), "--site", address, "--agent", "B"}),
              0);
    qputenv("PLOTIX_DATA_HOME", m_folder.path().toUtf8());
    ASSERT_EQ(run({"import", write("c.csv", "time,Wind\n2015-01-01T00:00:00Z,3\n"), "--site", address, "--agent", "C"}),
              0);
    ASSERT_EQ(run({"info", address}), 0);
    for (const char* told : {"air: 1 valid, 1 to 1", "rain: 1 valid, 2 to 2", "wind: 1 valid, 3 to 3"})
        EXPECT_TRUE(m_output.contains(told)) << m_output.toStdString();
}

TEST_F(SiteOnServerTest, AnImportIsTakenBackThereToo)
{
    importWeather();
    create();
    copyThere();
    ASSERT_EQ(
        run({"import", write("more.csv", "time,Rain\n2015-01-03T00:00:00Z,7\n"), "--site", address, "--agent", "EWR"}),
        0)
        << m_error.toStdString();
    ASSERT_EQ(run({"edit", address, "--undo-import"}), 0) << m_error.toStdString();
    goToAnotherDesk();
    EXPECT_EQ(SiteDocument::open(deskFileOf(address))->agents().front()->siteProperties().size(), 2U);
    EXPECT_EQ(exported(address), exported(site()));
}

TEST_F(SiteOnServerTest, WhatIsRecordedHereIsThere)
{
    create();
    ASSERT_EQ(run({"record", address, "--interval", "0.1", "--for", "1"}), 0) << m_error.toStdString();
    goToAnotherDesk();
    ASSERT_EQ(run({"info", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains(" records from ")) << m_output.toStdString();
}

TEST_F(SiteOnServerTest, ADeskFollowsTheSiteAndKeepsItsOwnLooks)
{
    importWeather();
    create();
    copyThere();
    {
        const auto document = SiteDocument::open(deskFileOf(address));
        document->agents().front()->siteProperties().front()->setUnit("K");
    }
    importText("time,Rain (mm)\n2015-01-03T00:00:00Z,7\n");
    copyThere();
    const auto agent = SiteDocument::open(deskFileOf(address))->agents().front();
    ASSERT_EQ(agent->siteProperties().size(), 3U);
    EXPECT_EQ(agent->siteProperties().front()->unit(), "K");
    EXPECT_EQ(agent->siteProperties().back()->name(), "Rain");
}

TEST_F(SiteOnServerTest, AnOpenSiteHearsOfWhatOthersStored)
{
    importWeather();
    create();
    copyThere();
    const auto document = SiteDocument::open(deskFileOf(address));
    QSignalSpy changed(document.get(), &SiteDocument::changedElsewhere);
    goToAnotherDesk();
    ASSERT_EQ(
        run({"import", write("more.csv", "time,Rain\n2015-01-03T00:00:00Z,7\n"), "--site", address, "--agent", "EWR"}),
        0)
        << m_error.toStdString();
    qputenv("PLOTIX_DATA_HOME", m_folder.path().toUtf8());
    const auto isHeard = [&] { return document->agents().front()->siteProperties().size() == 3; };
    for (int look = 0; look < 100 && !isHeard(); ++look)
        QTest::qWait(50);
    ASSERT_TRUE(isHeard());
    EXPECT_GE(changed.size(), 1);
    EXPECT_EQ(document->records()->extent(1)->last, 1'420'243'200);
}

TEST_F(SiteOnServerTest, WhatALaterVersionWroteIntoARowStaysWhenItIsChanged)
{
    importWeather();
    create();
    copyThere();
    const auto propertyNamed = [&](const char* name) {
        for (const StoreServer::Row& row : storeServer(address)->rows())
            if (row.kind == 2 && QCborValue::fromCbor(row.data)[QLatin1String("name")] == QLatin1String(name))
                return row;
        return StoreServer::Row();
    };
    StoreServer::Row row = propertyNamed("Pressure");
    QCborMap later = QCborValue::fromCbor(row.data).toMap();
    later.insert(QStringLiteral("later"), 4711);
    row.data = later.toCborValue().toCbor();
    storeServer(address)->put({row});
    ASSERT_EQ(run({"edit", address, "--property", "Pressure", "--rename", "Wind"}), 0) << m_error.toStdString();
    EXPECT_EQ(QCborValue::fromCbor(propertyNamed("Wind").data)[QLatin1String("later")].toInteger(), 4711);
}

TEST_F(SiteOnServerTest, OneOfTheFirstVersionIsUpgraded)
{
    importWeather();
    create();
    copyThere();
    const QString name = QStringLiteral("`plotix`.`%1_").arg(address.section('/', -1));
    for (const char* table : {"shard", "placement", "joint"})
        tell(QStringLiteral("DROP TABLE %1%2`").arg(name, QLatin1String(table)));
    tell(QStringLiteral("ALTER TABLE %1about` DROP PARTITION tuple()").arg(name));
    tell(QStringLiteral("INSERT INTO %1about` VALUES (1)").arg(name));
    ASSERT_EQ(run({"store", "info", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("Tables           version 1\n")) << m_output.toStdString();
    expectFailure({"store", "create", address}, 1, "“plotix store upgrade”");
    ASSERT_EQ(run({"store", "upgrade", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("is of version 2 now, and was of 1.")) << m_output.toStdString();
    ASSERT_EQ(run({"store", "upgrade", address}), 0) << m_error.toStdString();
    EXPECT_TRUE(m_output.contains("is of version 2 already.")) << m_output.toStdString();
    EXPECT_EQ(exported(address), exported(site()));
}

TEST_F(SiteOnServerTest, ThereIsNothingToUpgradeWhereThereIsNoSite)
{
    expectFailure({"store", "upgrade", address}, 1, "“plotix store create” makes one");
}

TEST_F(SiteOnServerTest, AServerThatIsNotThereIsOneLine)
{
    expectFailure({"store", "info", "clickhouse://127.0.0.1:1/plotix/plant"}, 1, "cannot be reached");
    expectFailure({"store", "info", "clickhouse://me:secret@host/plotix/plant"}, 1, "does not belong into an address");
    expectFailure({"store", "info", "plant.plotix"}, 1, "is no address of a server");
}

}  // namespace

}  // namespace plotix
