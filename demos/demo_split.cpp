// The field splitter alone: one sample line split with the all-trim mode on,
// then every record of the table, number and text, vacant ones included.
#include <vtseq/SplitV1.hpp>
#include <vtseq/console.hpp>

#include "demos.hpp"

using namespace vtseq;
using namespace vtseq::console;

static SplitV1::Structure maStructure;
static char chaine1[256];

static void Script() {
  SplitV1::InitStructure(maStructure);
  InOut::WriteString(" Test de Split version avec separateurs au début ou à la fin et duplicata, mais en mode rtrim");
  InOut::WriteLn();
  InOut::Write('*');
  chaine1[0] = '\0';
  Append("24;1", chaine1);
  InOut::WriteString(chaine1);
  InOut::Write('*');
  InOut::WriteLn();
  InOut::WriteString(" Test de Split ");
  InOut::WriteLn();
  SplitV1::allTrimMode = true;
  SplitV1::SplitStr(chaine1, ';', maStructure);
  for (const SplitV1::FieldRec& record : maStructure) {
    InOut::WriteCard(record.number, 5);
    InOut::Write('-');
    InOut::WriteString(record.text);
    InOut::WriteLn();
  }
  InOut::WriteLn();
  InOut::WriteLn();
  InOut::WriteString(" Fin du test V1 ");
}

const demo::Demo demo::demo_split{.name = "demo_split", .script = Script};
