// The time rules on both sides of their limits, the clock moved instead of
// the note: the authority's reception is taken five minutes after the check.
#include <gtest/gtest.h>

#include "nfe/document/tests/rules_table.h"

namespace orv::teste {
namespace {

using N = TNFe;
using C = TContextoRegrasNegocio;

// The note's moment: every case places its dates here and moves the clock.
const TDateTime T = kAgoraRegras;

// Swaps the context's clock for a lambda that returns the captured moment on every call, so each
// rule checked in one run sees the same now.
void Relogio(C& c, TDateTime agora) {
  c.Agora = [agora] { return agora; };
}

// Puts the note in contingency from the given moment. The justification goes with it because a
// contingency without one is rejected with 557.
void EmContingencia(N& n, TDateTime entrada) {
  n.ide.tpEmis = teContingencia;
  n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
  n.ide.dhCont = entrada;
}

void SaidaEm(N& n, TDateTime saida, TDateTime emissao) {
  n.ide.dhSaiEnt = saida;
  n.ide.dhEmi = emissao;
}

// Kept in one constant because two cases expect the too-late-issue rejection.
const char* const k228 = "228-Rejeição: Data de Emissão muito atrasada";

const CasoRegra kRegrasDeHorario[] = {
    {"R703_EmitidaUmMinutoAntesDoRecebimento", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       // The clock at T-4min puts the reception at T+1min, so the issue comes a minute early and
       // passes. The next case's T-6min puts the reception at T-1min, and the issue a minute late
       // gives 703.
       Relogio(c, T - 4 * kMinuto);
     },
     {}},
    {"R703_EmitidaUmMinutoDepoisDoRecebimento", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       Relogio(c, T - 6 * kMinuto);
     },
     {"703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento"}},
    {"R228_RecebidaAntesDe30Dias", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       // The reception lands at 30 days less one minute after the issue and passes. The next case,
       // two minutes later, lands one minute past 30 days and gives 228.
       Relogio(c, T + 30 - 6 * kMinuto);
     },
     {}},
    {"R228_RecebidaDepoisDe30Dias", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       Relogio(c, T + 30 - 4 * kMinuto);
     },
     {k228}},
    {"R704_NFCeEmitidaHa4Minutos", kNFCe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       // The names count the 704 margin against the clock itself: four minutes after the issue
       // passes and six fails.
       Relogio(c, T + 4 * kMinuto);
     },
     {}},
    {"R704_NFCeEmitidaHa6Minutos", kNFCe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       Relogio(c, T + 6 * kMinuto);
     },
     {"704-Rejeição: NFC-e com Data-Hora de emissão atrasada"}},
    {"R704_NFCeOffLineEmitidaHa1Dia", kNFCe,
     [](N& n, C& c) {
       n.ide.dhEmi = T;
       n.ide.tpEmis = teOffLine;
       n.ide.xJust = "FALHA NA COMUNICACAO COM A SEFAZ";
       // Off-line contingency is spared 704: a whole day after the issue still brings no
       // rejection.
       Relogio(c, T + 1);
     },
     {}},
    {"R558_ContingenciaAntesDoRecebimento", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T - 10 * kMinuto;
       EmContingencia(n, T);
       // The entry at T with the reception at T+1min passes. The issue ten minutes before T stays
       // ahead of the reception in both cases, so 703 stays quiet.
       Relogio(c, T - 4 * kMinuto);
     },
     {}},
    {"R558_ContingenciaDepoisDoRecebimento", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T - 10 * kMinuto;
       EmContingencia(n, T);
       Relogio(c, T - 6 * kMinuto);
     },
     {"558-Rejeição: Data de entrada em contingência posterior a data de recebimento"}},
    {"R569_ContingenciaHaMenosDe30Dias", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T + 1;
       EmContingencia(n, T);
       // The issue a day after the entry keeps 228 from firing, so only the entry's age is judged:
       // 30 days less a minute here, and a minute over in the next case.
       Relogio(c, T + 30 - 6 * kMinuto);
     },
     {}},
    {"R569_ContingenciaHaMaisDe30Dias", kNFe,
     [](N& n, C& c) {
       n.ide.dhEmi = T + 1;
       EmContingencia(n, T);
       Relogio(c, T + 30 - 4 * kMinuto);
     },
     {"569-Rejeição: Data de entrada em contingência muito atrasada"}},
    {"R504_SaidaAte30DiasAdiante", kNFe,
     [](N& n, C& c) {
       SaidaEm(n, T, T - 31);
       // The reception at T-30 days+1min leaves the exit just under 30 days ahead. The issue at
       // T-31 falls about a day before the reception and before the exit.
       Relogio(c, T - 30 - 4 * kMinuto);
     },
     {}},
    {"R504_SaidaAlemDe30DiasAdiante", kNFe,
     [](N& n, C& c) {
       SaidaEm(n, T, T - 31);
       Relogio(c, T - 30 - 6 * kMinuto);
     },
     {"504-Rejeição: Data de Entrada/Saída posterior ao permitido"}},
    {"R505_SaidaHaMenosDe30Dias", kNFe,
     [](N& n, C& c) {
       SaidaEm(n, T, T);
       Relogio(c, T + 30 - 6 * kMinuto);
     },
     {}},
    // Leaving after its issue, a note whose exit is too old is too old itself.
    {"R505_SaidaHaMaisDe30Dias", kNFe,
     [](N& n, C& c) {
       SaidaEm(n, T, T);
       Relogio(c, T + 30 - 4 * kMinuto);
     },
     {k228, "505-Rejeição: Data de Entrada/Saída anterior ao permitido"}},
    {"R504_R505_SemDataDeSaida", kNFe,
     [](N& n, C& c) {
       // An exit of 0 means no exit date, so neither 504 nor 505 fires even a day later.
       SaidaEm(n, 0, T);
       Relogio(c, T + 1);
     },
     {}},
};
// Runs each case of this table through the parameterised suite, with NomeDoCaso naming every
// instance.
INSTANTIATE_TEST_SUITE_P(Horarios, TabelaRegrasTest, ::testing::ValuesIn(kRegrasDeHorario),
                         NomeDoCaso);

}  // namespace
}  // namespace orv::teste
