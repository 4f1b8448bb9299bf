#!/usr/bin/env python3
"""The SEFAZ stand-in of the tests: the local test server of
dfe/tests/fixtures/tls_test_server.py (same arguments; HTTPS on 127.0.0.1,
every request recorded, answers scripted per path) answering, for a path
without a scripted answer, as the tax authority's SOAP 1.2 services do.

Start it with the test PKI's server certificate and --client-ca, so that a
client certificate from the test CA is required.

The answer is computed from the message in the SOAP body: consStatServ (107),
enviNFe (synchronous: 104 with a protocol per note; asynchronous: 103 with a
receipt), consReciNFe, consSitNFe (the note's own protocol: 100 authorised,
302 denied; 101 once cancelled, with the cancellation's procEventoNFe; else 217),
envEvento (135 per event; 110111 cancels the note, and a second one is refused
with 573), ConsCad (111 for the test PKI's company, else 259), admCscNFCe (150
list, 151 new code, 152 revoked, 459 unknown code; in admCscNFCeResult) and distDFeInt
(138 with the documents after an NSU, of one NSU or of one key, gzipped and in
Base64; 137 when there are none).
A request that is not SOAP 1.2 gets 415, an unknown message 500; a request to
a path ending in "/perdida" is served but answered 504, as a lost answer. A
batch sent to a path ending in "/tardia" is answered 504 and left unjudged
while the authority is busy with it: each of its notes is judged right after
the next consSitNFe about its key is answered (that answer says 217).

"regras.json" may also set "consulta_numero_usado" (216, 562 or 613): a
consSitNFe about a key the authority never got whose number another key holds
answers that status, naming the holder ("[chNFe: ...]") but with 216; and "consulta_fixa" ({"cStat":
..., "xMotivo": ...}): every consSitNFe answers that status and text.

Each note sent is judged as the authority does, in this order: its key
already authorised: 204; its number (issuer, model, series, nNF) held by
another key: 539; an NFC-e issued at once whose dhEmi is older than the
emission window: 704 (only when "regras.json" in the server's folder sets
"janela_emissao" in seconds); a consumer CPF with wrong check digits: 237; the
consumer CPF_IRREGULAR: denied, 302, with a protocol; else authorised, 100. A
number authorised or denied is used for good: "numeracao.json" in the
server's folder records, for each, its one key and cStat.
"""
import argparse
import base64
import datetime
import gzip
import itertools
import json
import os
import re
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "..", "..", "dfe", "tests", "fixtures"))
import tls_test_server  # noqa: E402

NS_NFE = "http://www.portalfiscal.inf.br/nfe"
NS_WSDL = NS_NFE + "/wsdl/"
ENVELOPE = ('<?xml version="1.0" encoding="utf-8"?>'
            '<soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
            'xmlns:xsd="http://www.w3.org/2001/XMLSchema"><soap:Body>'
            '<%s xmlns="%s">%s</%s></soap:Body></soap:Envelope>')
VER_APLIC = "ORV-SEFAZ-TESTE"
CNPJ_CADASTRADO = "11222333000181"  # the test PKI's company
CPF_IRREGULAR = "11144477735"  # a consumer whose notes are denied
CUF = dict(zip("RO AC AM RR PA AP TO MA PI CE RN PB PE AL SE BA MG ES RJ SP PR SC RS MS MT GO DF"
               .split(), [11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32,
                          33, 35, 41, 42, 43, 50, 51, 52, 53]))
# The documents the distribution hands out, by NSU: a note's summary, an
# event's summary, a processed event and the processed note.
CHAVE_DIST = "35200309091076000144550010001807401003642343"
DOCUMENTOS = [
    ("resNFe_v1.01.xsd",
     '<resNFe xmlns="%s" versao="1.01"><chNFe>%s</chNFe><CNPJ>09091076000144</CNPJ>'
     '<xNome>EMPRESA &amp; FILHOS LTDA</xNome><IE>111222333444</IE>'
     '<dhEmi>2020-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF>'
     '<digVal>abc=</digVal><dhRecbto>2020-03-10T10:00:05-03:00</dhRecbto>'
     '<nProt>135200000000001</nProt><cSitNFe>1</cSitNFe></resNFe>' % (NS_NFE, CHAVE_DIST)),
    ("resEvento_v1.01.xsd",
     '<resEvento xmlns="%s" versao="1.01"><cOrgao>35</cOrgao><CNPJ>09091076000144</CNPJ>'
     '<chNFe>%s</chNFe><dhEvento>2020-03-11T09:00:00-03:00</dhEvento>'
     '<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento>'
     '<dhRecbto>2020-03-11T09:00:02-03:00</dhRecbto><nProt>135200000000002</nProt>'
     '</resEvento>' % (NS_NFE, CHAVE_DIST)),
    ("procEventoNFe_v1.00.xsd",
     '<procEventoNFe xmlns="%s" versao="1.00"><evento versao="1.00">'
     '<infEvento Id="ID1102103520030909107600014455001000180740100364234301"><cOrgao>91</cOrgao>'
     '<tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%s</chNFe>'
     '<dhEvento>2020-03-12T08:00:00-03:00</dhEvento><tpEvento>210210</tpEvento>'
     '<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao="1.00">'
     '<descEvento>Ciencia da Operacao</descEvento></detEvento></infEvento></evento>'
     '<retEvento versao="1.00"><infEvento Id="ID891200000000003"><tpAmb>2</tpAmb>'
     '<verAplic>AN_1.0</verAplic><cOrgao>91</cOrgao><cStat>135</cStat>'
     '<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>%s</chNFe>'
     '<tpEvento>210210</tpEvento><xEvento>Ciencia da Operacao</xEvento>'
     '<nSeqEvento>1</nSeqEvento><dhRegEvento>2020-03-12T08:00:03-03:00</dhRegEvento>'
     '<nProt>891200000000003</nProt></infEvento></retEvento></procEventoNFe>'
     % (NS_NFE, CHAVE_DIST, CHAVE_DIST)),
    ("procNFe_v4.00.xsd",
     '<nfeProc xmlns="%s" versao="4.00"><NFe><infNFe Id="NFe%s" versao="4.00"><ide>'
     '<cUF>35</cUF><dhEmi>2020-03-10T10:00:00-03:00</dhEmi><tpNF>1</tpNF></ide><emit>'
     '<CNPJ>09091076000144</CNPJ><xNome>EMPRESA &amp; FILHOS LTDA</xNome>'
     '<IE>111222333444</IE></emit><total><ICMSTot><vNF>150.25</vNF></ICMSTot></total>'
     '</infNFe></NFe><protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><chNFe>%s</chNFe>'
     '<dhRecbto>2020-03-10T10:00:05-03:00</dhRecbto><nProt>135200000000001</nProt>'
     '<digVal>abc=</digVal><cStat>101</cStat></infProt></protNFe></nfeProc>'
     % (NS_NFE, CHAVE_DIST, CHAVE_DIST)),
]


def campo(xml, nome):
    m = re.search(r"<(?:\w+:)?%s(?:\s[^>]*)?>([^<]*)</" % nome, xml)
    return m.group(1).strip() if m else ""


def cpf_valido(cpf):
    if len(cpf) != 11 or not cpf.isdigit() or cpf == cpf[0] * 11:
        return False
    for n in (9, 10):
        soma = sum(int(d) * p for d, p in zip(cpf[:n], range(n + 1, 1, -1))) % 11
        if cpf[n] != ("0" if soma < 2 else str(11 - soma)):
            return False
    return True


def agora():
    tz = datetime.timezone(datetime.timedelta(hours=-3))
    return datetime.datetime.now(tz).replace(microsecond=0).isoformat()


class Sefaz:
    """The authority's memory: authorised notes, receipts and cancellations."""

    def __init__(self, pasta=""):
        self.trava = threading.Lock()
        self.pasta = pasta  # regras.json is read, numeracao.json written here
        self.sequencia = itertools.count(1)
        self.notas = {}     # key -> protNFe
        self.situacao = {}  # key -> cStat of its protocol
        self.numeros = {}   # issuer + model + series + nNF -> the key that holds it
        self.recibos = {}   # receipt -> list of protNFe
        self.canceladas = {}  # key -> its cancellation's procEventoNFe
        self.tardias = {}   # key -> (note, tpAmb) received but not judged yet
        self.cscs = {1: "CSC0000000000001"}  # the issuer's active codes by id

    def protocolo(self, cuf):
        return "%s%s%09d" % (cuf or "35", "1" * 4, next(self.sequencia))

    def status(self, msg):
        return ("NFeStatusServico4",
                '<retConsStatServ versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb>'
                '<verAplic>%s</verAplic><cStat>107</cStat>'
                '<xMotivo>Serviço em Operação</xMotivo><cUF>%s</cUF>'
                '<dhRecbto>%s</dhRecbto><tMed>1</tMed></retConsStatServ>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, campo(msg, "cUF"), agora()))

    def regras(self):
        try:
            with open(os.path.join(self.pasta, "regras.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def julgar(self, nfe, chave):
        """(cStat, xMotivo) of the note as the authority judges it."""
        numero = chave[6:34]
        if chave in self.notas:
            return 204, "Rejeição: Duplicidade de NF-e"
        if numero in self.numeros:
            return 539, ("Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso "
                         "[chNFe: %s]" % self.numeros[numero])
        janela = self.regras().get("janela_emissao")
        dh_emi = campo(nfe, "dhEmi")
        if janela and dh_emi and chave[20:22] == "65" and chave[34] == "1":
            emitida = datetime.datetime.fromisoformat(dh_emi)
            if (datetime.datetime.now(datetime.timezone.utc) - emitida).total_seconds() > janela:
                return 704, "Rejeição: NFC-e com Data-Hora de emissão atrasada"
        dest = re.search(r"<dest>.*?</dest>", nfe, re.S)
        cpf = campo(dest.group(0), "CPF") if dest else ""
        if cpf and not cpf_valido(cpf):
            return 237, "Rejeição: CPF do destinatário inválido"
        if cpf == CPF_IRREGULAR:
            return 302, "Uso Denegado: Irregularidade fiscal do destinatário"
        return 100, "Autorizado o uso da NF-e"

    def gravar_numeracao(self):
        if not self.pasta:
            return
        registro = {n: {"chave": c, "cStat": self.situacao[c]} for n, c in self.numeros.items()}
        temporario = os.path.join(self.pasta, "numeracao.json.tmp")
        with open(temporario, "w") as f:
            json.dump(registro, f)
        os.replace(temporario, os.path.join(self.pasta, "numeracao.json"))

    def prot_nfe(self, nfe, tp_amb):
        chave = re.search(r'Id="NFe(\d{44})"', nfe).group(1)
        cstat, motivo = self.julgar(nfe, chave)
        usa_numero = cstat in (100, 302)
        prot = ('<protNFe versao="4.00"><infProt><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<chNFe>%s</chNFe><dhRecbto>%s</dhRecbto>%s%s<cStat>%d</cStat>'
                '<xMotivo>%s</xMotivo></infProt></protNFe>'
                % (tp_amb, VER_APLIC, chave, agora(),
                   "<nProt>%s</nProt>" % self.protocolo(chave[:2]) if usa_numero else "",
                   "<digVal>%s</digVal>" % campo(nfe, "DigestValue") if usa_numero else "",
                   cstat, motivo))
        if usa_numero:
            self.notas[chave] = prot
            self.situacao[chave] = cstat
            self.numeros[chave[6:34]] = chave
            self.gravar_numeracao()
        return prot

    def autorizacao(self, msg):
        notas = re.findall(r"<NFe[\s>].*?</NFe>", msg, re.S)
        tp_amb = campo(notas[0], "tpAmb") if notas else "2"
        cuf = campo(notas[0], "cUF") if notas else ""
        prots = [self.prot_nfe(n, tp_amb) for n in notas]
        cabeca = ('<retEnviNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                  % (NS_NFE, tp_amb, VER_APLIC))
        if campo(msg, "indSinc") == "1":
            corpo = ('<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>%s</cUF>'
                     '<dhRecbto>%s</dhRecbto>%s' % (cuf, agora(), "".join(prots)))
        else:
            recibo = "%s%013d" % (cuf or "35", next(self.sequencia))
            self.recibos[recibo] = prots
            corpo = ('<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo>'
                     '<cUF>%s</cUF><dhRecbto>%s</dhRecbto><infRec><nRec>%s</nRec>'
                     '<tMed>1</tMed></infRec>' % (cuf, agora(), recibo))
        return "NFeAutorizacao4", cabeca + corpo + "</retEnviNFe>"

    def recibo(self, msg):
        recibo = campo(msg, "nRec")
        prots = self.recibos.get(recibo)
        situacao = ('<cStat>104</cStat><xMotivo>Lote processado</xMotivo>' if prots is not None
                    else '<cStat>106</cStat><xMotivo>Lote não localizado</xMotivo>')
        return ("NFeRetAutorizacao4",
                '<retConsReciNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<nRec>%s</nRec>%s<cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retConsReciNFe>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, recibo, situacao, recibo[:2],
                   agora(), "".join(prots or [])))

    def tardia(self, msg):
        """Keeps the batch's notes to be judged after the next query of each."""
        for nfe in re.findall(r"<NFe[\s>].*?</NFe>", msg, re.S):
            chave = re.search(r'Id="NFe(\d{44})"', nfe).group(1)
            self.tardias[chave] = (nfe, campo(nfe, "tpAmb"))

    def consulta(self, msg):
        chave = campo(msg, "chNFe")
        resposta = self.situacao_da_chave(msg, chave)
        if chave in self.tardias:
            self.prot_nfe(*self.tardias.pop(chave))
        return resposta

    def situacao_da_chave(self, msg, chave):
        prot = self.notas.get(chave)
        regras = self.regras()
        fixa = regras.get("consulta_fixa")
        usado = regras.get("consulta_numero_usado")
        if fixa:
            situacao, prot = "<cStat>%d</cStat><xMotivo>%s</xMotivo>" % (
                fixa["cStat"], fixa["xMotivo"]), ""
        elif prot is None and usado and chave[6:34] in self.numeros:
            textos = {216: "Rejeição: Chave de Acesso difere da cadastrada",
                      562: "Rejeição: Código Numérico informado na Chave de Acesso difere do "
                           "Código Numérico da NF-e",
                      613: "Rejeição: Chave de Acesso difere da existente em BD"}
            # 216 does not name the key that holds the number.
            citada = "" if usado == 216 else " [chNFe: %s]" % self.numeros[chave[6:34]]
            situacao, prot = ("<cStat>%d</cStat><xMotivo>%s%s</xMotivo>"
                              % (usado, textos.get(usado, "Rejeição"), citada)), ""
        elif prot is None:
            situacao, prot = ("<cStat>217</cStat>"
                              "<xMotivo>Rejeição: NF-e não consta na base de dados da SEFAZ"
                              "</xMotivo>"), ""
        elif chave in self.canceladas:
            # The note's events come after its protocol, as the authority sends them.
            situacao = "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
            prot += self.canceladas[chave]
        else:
            situacao = "<cStat>%d</cStat><xMotivo>%s</xMotivo>" % (
                self.situacao[chave], campo(prot, "xMotivo"))
        return ("NFeConsultaProtocolo4",
                '<retConsSitNFe versao="4.00" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '%s<cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>%s</retConsSitNFe>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, situacao, chave[:2], agora(), chave,
                   prot))

    def evento(self, msg):
        eventos = re.findall(r"<evento[\s>].*?</evento>", msg, re.S)
        retornos = []
        for ev in eventos:
            chave, tipo = campo(ev, "chNFe"), campo(ev, "tpEvento")
            # A second cancellation of a note is refused inside the processed batch.
            if tipo == "110111" and chave in self.canceladas:
                situacao = "<cStat>573</cStat><xMotivo>Rejeição: Duplicidade de evento</xMotivo>"
                protocolo = ""
            else:
                situacao = ("<cStat>135</cStat>"
                            "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo>")
                protocolo = "<nProt>%s</nProt>" % self.protocolo(chave[:2])
            retorno = (
                '<retEvento versao="1.00"><infEvento><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '<cOrgao>%s</cOrgao>%s<chNFe>%s</chNFe>'
                '<tpEvento>%s</tpEvento><nSeqEvento>%s</nSeqEvento><dhRegEvento>%s</dhRegEvento>'
                '%s</infEvento></retEvento>'
                % (campo(ev, "tpAmb"), VER_APLIC, campo(ev, "cOrgao"), situacao, chave, tipo,
                   campo(ev, "nSeqEvento"), agora(), protocolo))
            if tipo == "110111" and chave not in self.canceladas:
                self.canceladas[chave] = ('<procEventoNFe versao="1.00" xmlns="%s">%s%s</procEventoNFe>'
                                          % (NS_NFE, ev, retorno))
            retornos.append(retorno)
        return ("NFeRecepcaoEvento4",
                '<retEnvEvento versao="1.00" xmlns="%s"><idLote>%s</idLote><tpAmb>%s</tpAmb>'
                '<verAplic>%s</verAplic><cOrgao>%s</cOrgao><cStat>128</cStat>'
                '<xMotivo>Lote de Evento Processado</xMotivo>%s</retEnvEvento>'
                % (NS_NFE, campo(msg, "idLote"), campo(msg, "tpAmb"), VER_APLIC,
                   campo(msg, "cOrgao"), "".join(retornos)))

    def cadastro(self, msg):
        uf, cnpj = campo(msg, "UF"), campo(msg, "CNPJ")
        cabeca = ('<retConsCad versao="2.00" xmlns="%s"><infCons><verAplic>%s</verAplic>'
                  % (NS_NFE, VER_APLIC))
        ident = "".join("<%s>%s</%s>" % (t, campo(msg, t), t) for t in ("IE", "CNPJ", "CPF")
                        if re.search(r"<%s>" % t, msg))
        fim = "<dhCons>%s</dhCons><cUF>%s</cUF>" % (agora(), CUF.get(uf.upper(), 0))
        if cnpj != CNPJ_CADASTRADO:
            return ("CadConsultaCadastro4", cabeca +
                    '<cStat>259</cStat><xMotivo>Rejeição: CNPJ da consulta não cadastrado '
                    'como contribuinte na UF</xMotivo><UF>%s</UF>%s%s</infCons></retConsCad>'
                    % (uf, ident, fim))
        return ("CadConsultaCadastro4", cabeca +
                '<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo>'
                '<UF>%s</UF>%s%s<infCad><IE>111222333444</IE><CNPJ>%s</CNPJ><UF>%s</UF>'
                '<cSit>1</cSit><indCredNFe>1</indCredNFe><indCredCTe>4</indCredCTe>'
                '<xNome>EMPRESA TESTE LTDA</xNome><CNAE>4751201</CNAE>'
                '<dIniAtiv>2010-05-03</dIniAtiv><ender><xLgr>RUA DO TESTE</xLgr><nro>100</nro>'
                '<xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun>'
                '<CEP>1001000</CEP></ender></infCad></infCons></retConsCad>'
                % (uf, ident, fim, cnpj, uf))

    def csc(self, msg):
        op, tp_amb = campo(msg, "indOp"), campo(msg, "tpAmb")
        if op == "2":
            novo = max(self.cscs, default=0) + 1
            self.cscs[novo] = "CSC%013d" % next(self.sequencia)
            situacao, codigos = "<cStat>151</cStat><xMotivo>CSC gerado</xMotivo>", [novo]
        elif op == "3":
            ident, codigo = int(campo(msg, "idCsc") or 0), campo(msg, "codigoCsc")
            if self.cscs.get(ident) != codigo:
                situacao = "<cStat>459</cStat><xMotivo>Rejeição: CSC não encontrado</xMotivo>"
            else:
                del self.cscs[ident]
                situacao = "<cStat>152</cStat><xMotivo>CSC revogado</xMotivo>"
            codigos = []
        else:
            situacao, codigos = ("<cStat>150</cStat><xMotivo>CSC consultado</xMotivo>",
                                 sorted(self.cscs))
        dados = "".join("<dadosCsc><idCsc>%06d</idCsc><codigoCsc>%s</codigoCsc></dadosCsc>"
                        % (i, self.cscs[i]) for i in codigos)
        return ("CscNFCe",
                '<retAdmCscNFCe versao="1.00" xmlns="%s"><tpAmb>%s</tpAmb><indOp>%s</indOp>'
                '%s%s</retAdmCscNFCe>' % (NS_NFE, tp_amb, op, situacao, dados),
                "admCscNFCeResult")

    def distribuicao(self, msg):
        nsu, chave = campo(msg, "NSU"), campo(msg, "chNFe")
        numerados = list(enumerate(DOCUMENTOS, 1))
        if nsu:
            docs = [d for d in numerados if d[0] == int(nsu)]
        elif chave:
            docs = [d for d in numerados if chave == CHAVE_DIST and d[1][0].startswith("procNFe")]
        else:
            docs = [d for d in numerados if d[0] > int(campo(msg, "ultNSU") or 0)]
        zipados = "".join(
            '<docZip NSU="%015d" schema="%s">%s</docZip>'
            % (n, esquema, base64.b64encode(gzip.compress(doc.encode("utf-8"))).decode())
            for n, (esquema, doc) in docs)
        situacao = ("<cStat>138</cStat><xMotivo>Documento(s) localizado(s)</xMotivo>" if docs
                    else "<cStat>137</cStat><xMotivo>Nenhum documento localizado</xMotivo>")
        ult = docs[-1][0] if docs else int(campo(msg, "ultNSU") or 0)
        return ("NFeDistribuicaoDFe",
                '<retDistDFeInt versao="1.01" xmlns="%s"><tpAmb>%s</tpAmb><verAplic>%s</verAplic>'
                '%s<dhResp>%s</dhResp><ultNSU>%015d</ultNSU><maxNSU>%015d</maxNSU>%s%s'
                '</retDistDFeInt>'
                % (NS_NFE, campo(msg, "tpAmb"), VER_APLIC, situacao, agora(), ult,
                   len(DOCUMENTOS), "<loteDistDFeInt>" if docs else "",
                   zipados + ("</loteDistDFeInt>" if docs else "")),
                "nfeDistDFeInteresseResult")

    def responder(self, corpo, tardia=False):
        """The SOAP answer for a request body; None for an unknown message.
        With `tardia` a batch is kept unjudged and the answer is empty."""
        if tardia and re.search(r"<(?:\w+:)?enviNFe[\s>]", corpo):
            with self.trava:
                self.tardia(corpo)
            return ""
        servicos = [("consStatServ", self.status), ("enviNFe", self.autorizacao),
                    ("consReciNFe", self.recibo), ("consSitNFe", self.consulta),
                    ("envEvento", self.evento), ("ConsCad", self.cadastro),
                    ("admCscNFCe", self.csc), ("distDFeInt", self.distribuicao)]
        for raiz, servico in servicos:
            if re.search(r"<(?:\w+:)?%s[\s>]" % raiz, corpo):
                with self.trava:
                    wsdl, resposta, *elemento = servico(corpo)
                elemento = elemento[0] if elemento else "nfeResultMsg"
                return ENVELOPE % (elemento, NS_WSDL + wsdl, resposta, elemento)
        return None


def main():
    leitor = argparse.ArgumentParser(add_help=False)
    leitor.add_argument("--requests", required=True)
    pedidos = leitor.parse_known_args()[0].requests
    sefaz = Sefaz(os.path.dirname(os.path.abspath(pedidos)))

    def responder(caminho, cabecalhos, corpo):
        if not cabecalhos.get("Content-Type", "").startswith("application/soap+xml"):
            return 415, "SOAP 1.2 esperado".encode(), "text/plain; charset=utf-8"
        resposta = sefaz.responder(corpo.decode("utf-8", "replace"), caminho.endswith("/tardia"))
        if resposta is None:
            return 500, "Mensagem desconhecida".encode(), "text/plain; charset=utf-8"
        # A path ending in "/perdida" is served, but its answer never arrives;
        # nor does that of a batch left for later.
        if caminho.endswith("/perdida") or caminho.endswith("/tardia"):
            return 504, "Resposta perdida".encode(), "text/plain; charset=utf-8"
        return 200, resposta.encode("utf-8"), "application/soap+xml; charset=utf-8"

    tls_test_server.main(responder)


if __name__ == "__main__":
    main()
